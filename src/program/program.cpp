/*
 * Starts the member program. The application gets its style and Chinese Qt translations, and the
 * connection settings are loaded, or asked for and saved. The main window is then built, prepared
 * and shown until the event loop ends. create_main_window wires every page onto one window before
 * prepare_main_window sets its height, starting page and saved options. Both the normal end and a
 * cancelled settings dialog leave through exit_process.
 */
#include "program.h"

#include "connection_dialog.h"
#include "cost_page.h"
#include "current_member_panel.h"
#include "login.h"
#include "main_window.h"
#include "member_list.h"
#include "page_gate.h"
#include "pay_page.h"
#include "program_exit.h"
#include "quick_checkout.h"
#include "runtime_folder.h"
#include "settings_file.h"
#include "settings_page.h"
#include "shared_connection.h"
#include "workers.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QProxyStyle>
#include <QTranslator>

namespace {

// The platform's look, except that masked entry shows each character as an
// asterisk.
class ProgramStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return u'*';
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace

void prepare_application()
{
    // QApplication takes ownership of the style.
    QApplication::setStyle(new ProgramStyle);
    // The translator is parented to the application so that it lives as long as the application
    // does. If it fails to load, it is deleted rather than installed, and Qt's own texts stay in
    // English.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

std::unique_ptr<MainWindow> create_main_window()
{
    // Every install_ call wires its part onto the same window, and all of them run before the
    // window is prepared or shown.
    auto window = std::make_unique<MainWindow>();
    install_login(*window);
    install_page_gate(*window);
    install_current_member_panel(*window);
    install_member_page(*window);
    install_quick_checkout(*window);
    install_pay_page(*window);
    install_cost_page(*window);
    install_settings_page(*window);
    return window;
}

void prepare_main_window(MainWindow& window)
{
    window.resize(window.width(), 700);
    window.选择夹1->set_current_page(3);
    window.选择夹1->move(window.选择夹1->x(), 105);
    window.focus_login_name_box();
    // The box is checked only when the stored value is exactly 真; any other value leaves it
    // unchecked.
    window.选择框_新纪录在最前->setChecked(read_setting(QStringLiteral("列表显示配置"), QStringLiteral("新纪录在最前"))
                                           == QStringLiteral("真"));
    // The login names are read on a worker. The window is passed as a QPointer, which turns null
    // once the window is destroyed.
    start_worker([receiver = QPointer<MainWindow>(&window)] { run_login_names_worker(receiver); });
    window.超级列表框_会员管理_会员列表备用->hide();
}

void run_program(int argc, char* argv[])
{
    ensure_runtime_folder();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("karvelin"));
    prepare_application();

    ConnectionSettings settings = load_connection_settings(settings_file_path());
    if (!settings.is_complete()) {
        // Cancelling the dialog ends the process before any window is made; only settings that
        // were entered are written to the file.
        if (!ask_connection_settings(settings))
            exit_process(0);
        save_connection_settings(settings_file_path(), settings);
    }
    // From here on a connection made anew reads the file again when it
    // changed, as scripts/run does when it moves the server to another port.
    set_connection_settings(settings);
    follow_connection_settings_file(settings_file_path());

    const std::unique_ptr<MainWindow> window = create_main_window();
    prepare_main_window(*window);
    window->show();
    QApplication::exec();

    exit_process(0);
}
