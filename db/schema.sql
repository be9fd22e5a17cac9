-- The shop database: members, top-ups, consumption, service items, operators.
-- Texts are GBK. Amount columns keep the text the operator typed; time columns
-- hold the fixed-width 19-character text "yyyy-MM-dd HH:mm:ss".

CREATE DATABASE IF NOT EXISTS `karvelin` DEFAULT CHARACTER SET gbk COLLATE gbk_chinese_ci;
USE `karvelin`;

CREATE TABLE IF NOT EXISTS `userlist` (
  `user_id`    BIGINT       NOT NULL,
  `user_del`   TINYINT      NOT NULL DEFAULT 0,
  `user_name`  VARCHAR(64)  NOT NULL DEFAULT '',
  `user_tel`   VARCHAR(64)  NOT NULL DEFAULT '',
  `user_key`   VARCHAR(255) NOT NULL DEFAULT '',
  `user_add`   VARCHAR(255) NOT NULL DEFAULT '',
  `user_wxid`  VARCHAR(255) NOT NULL DEFAULT '',
  `user_notes` VARCHAR(1024) NOT NULL DEFAULT '',
  PRIMARY KEY (`user_id`),
  KEY `user_del` (`user_del`)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE IF NOT EXISTS `paylist` (
  `pay_id`     BIGINT       NOT NULL AUTO_INCREMENT,
  `pay_time`   VARCHAR(19)  NOT NULL DEFAULT '',
  `pay_money`  VARCHAR(32)  NOT NULL DEFAULT '',
  `pay_give`   VARCHAR(32)  NOT NULL DEFAULT '',
  `pay_total`  BIGINT       NOT NULL DEFAULT 0,
  `pay_method` VARCHAR(64)  NOT NULL DEFAULT '',
  `pay_notes`  VARCHAR(1024) NOT NULL DEFAULT '',
  `pay_del`    TINYINT      NOT NULL DEFAULT 0,
  `user_id`    BIGINT       NOT NULL,
  `user_name`  VARCHAR(64)  NOT NULL DEFAULT '',
  `boss_id`    BIGINT       NOT NULL,
  `boss_name`  VARCHAR(64)  NOT NULL DEFAULT '',
  PRIMARY KEY (`pay_id`),
  KEY `user_id` (`user_id`, `pay_del`),
  KEY `pay_time` (`pay_time`)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE IF NOT EXISTS `costlist` (
  `cost_id`    BIGINT       NOT NULL AUTO_INCREMENT,
  `cost_notes` VARCHAR(4096) NOT NULL DEFAULT '',
  `cost_money` VARCHAR(32)  NOT NULL DEFAULT '',
  `cost_del`   TINYINT      NOT NULL DEFAULT 0,
  `cost_date`  VARCHAR(19)  NOT NULL DEFAULT '',
  `xm_id`      VARCHAR(20)  NOT NULL DEFAULT '',
  `xm_name`    VARCHAR(64)  NOT NULL DEFAULT '',
  `xm_money`   VARCHAR(32)  NOT NULL DEFAULT '',
  `user_id`    BIGINT       NOT NULL,
  `user_name`  VARCHAR(64)  NOT NULL DEFAULT '',
  `boss_id`    BIGINT       NOT NULL,
  `boss_name`  VARCHAR(64)  NOT NULL DEFAULT '',
  PRIMARY KEY (`cost_id`),
  KEY `user_id` (`user_id`, `cost_del`),
  KEY `xm_id` (`xm_id`),
  KEY `cost_date` (`cost_date`)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

CREATE TABLE IF NOT EXISTS `xmlist` (
  `xm_id`    BIGINT       NOT NULL AUTO_INCREMENT,
  `xm_name`  VARCHAR(64)  NOT NULL,
  `xm_del`   TINYINT      NOT NULL DEFAULT 0,
  `xm_money` VARCHAR(32)  NOT NULL,
  `xm_notes` VARCHAR(255) NULL DEFAULT NULL,
  PRIMARY KEY (`xm_id`),
  KEY `xm_del` (`xm_del`)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;

-- `boss_tel` is the login name: unique, and compared case-sensitively.
-- `boss_key` holds a salted password hash.
CREATE TABLE IF NOT EXISTS `bosslist` (
  `boss_id`   BIGINT       NOT NULL AUTO_INCREMENT,
  `boss_tel`  VARCHAR(64)  CHARACTER SET gbk COLLATE gbk_bin NOT NULL,
  `boss_name` VARCHAR(64)  NOT NULL DEFAULT '',
  `boss_key`  VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (`boss_id`),
  UNIQUE KEY `boss_tel` (`boss_tel`)
) ENGINE=InnoDB DEFAULT CHARSET=gbk;
