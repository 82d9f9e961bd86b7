// A Qt 6 window with one text field, for the desktop tests.
#include "ClientReport.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // Parsed before QApplication is constructed, since that constructor removes the arguments it
    // recognises from argv.
    brelin::testclient::ClientOptions options = brelin::testclient::parseOptions(argc, argv);
    QApplication application(argc, argv);
    // Another program's clipboard, as a user pasting it would find it.
    if (argc > 1 && std::strcmp(argv[1], "--print-clipboard") == 0) {
        std::fputs(QApplication::clipboard()->text().toStdString().c_str(), stdout);
        return 0;
    }
    QApplication::setDesktopFileName("org.brelin.TestQt");
    QLineEdit field;
    field.setWindowTitle(options.title.empty() ? "Brelin test Qt" : QString::fromStdString(options.title));
    field.resize(600, 40);
    field.move(0, 0);
    if (options.password)
        field.setEchoMode(QLineEdit::Password);
    // options is declared before field and so outlives it, which keeps the captured reference
    // valid for as long as the signal can fire.
    QObject::connect(&field, &QLineEdit::textChanged, [&options](const QString& text) {
        brelin::testclient::report(options.reportFile, text.toStdString());
    });
    field.show();
    field.activateWindow();
    field.setFocus();
    // An empty field emits no textChanged of its own, so this first report is written by hand; the
    // file then exists before any key is typed.
    brelin::testclient::report(options.reportFile, "");
    return application.exec();
}
