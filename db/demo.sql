-- A few rows to try the program with, loaded when the local database is created.
INSERT INTO `xmlist` (`xm_name`, `xm_del`, `xm_money`) VALUES
  ('足浴', 0, '68'), ('修脚', 0, '40'), ('足底按摩', 0, '88'), ('中药泡脚', 0, '58');

INSERT INTO `userlist` (`user_id`, `user_del`, `user_name`, `user_tel`) VALUES
  (1, 0, '张三', '13800138000'), (2, 0, '李四', '13912345678'), (3, 0, '王芳', '13687654321');

INSERT INTO `paylist` (`pay_time`, `pay_money`, `pay_give`, `pay_total`, `pay_del`, `user_id`, `user_name`, `boss_id`, `boss_name`) VALUES
  ('2026-01-05 10:12:00', '500', '100', 600, 0, 1, '张三', 1, '店长'),
  ('2026-01-06 15:40:00', '300', '', 300, 0, 2, '李四', 1, '店长');
