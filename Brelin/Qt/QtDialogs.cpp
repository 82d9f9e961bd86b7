/*
 * Turns alert and file-panel descriptions into modal Qt dialogs and their outcome into plain
 * values: a button index, or a path that is absent when the user cancels. Both file panels build
 * their filter from the allowed content types through the same helpers. Each call blocks until its
 * dialog is closed.
 */
#include "Brelin/Qt/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace brelin {

namespace {

// A file-name filter for the content types a panel allows; empty allows every file.
QString nameFilter(const std::vector<std::string>& types) {
    QStringList patterns;
    // Types other than these three add no pattern, so a list holding only such types ends up
    // without a filter.
    for (const std::string& type : types) {
        if (type == contentTypes::propertyList)
            patterns << "*.plist";
        else if (type == contentTypes::plainText)
            patterns << "*.txt";
        else if (type == contentTypes::tabSeparatedText)
            patterns << "*.tsv";
    }
    patterns.removeDuplicates();
    return patterns.isEmpty() ? QString() : patterns.join(' ');
}

QString filters(const std::vector<std::string>& types) {
    QString filter = nameFilter(types);
    // Property list plus plain text gives "(*.plist *.txt);;(*)": the allowed patterns come first,
    // and the second entry lets the user see every file.
    return filter.isEmpty() ? QString() : QString("(%1);;(*)").arg(filter);
}

} // namespace

int QtDialogs::runAlert(const Alert& alert) {
    QMessageBox box;
    box.setText(QString::fromStdString(alert.messageText));
    box.setInformativeText(QString::fromStdString(alert.informativeText));
    // With no buttons given, a single OK stands in, which also guarantees that buttons.front()
    // below exists.
    std::vector<std::string> titles = alert.buttons.empty() ? std::vector<std::string>{"OK"} : alert.buttons;
    std::vector<QAbstractButton*> buttons;
    // All buttons share one role, so the role can't tell them apart; the pointers are kept in
    // title order and compared after exec.
    for (const std::string& title : titles)
        buttons.push_back(box.addButton(QString::fromStdString(title), QMessageBox::AcceptRole));
    box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return int(i);
    // Reached when the clicked button is none of those added; the caller can't tell this from a
    // choice of the first button.
    return 0;
}

std::optional<std::filesystem::path> QtDialogs::runOpenPanel(const OpenPanel& panel) {
    QString file =
        QFileDialog::getOpenFileName(nullptr, QString(), QString(), filters(panel.allowedContentTypes));
    if (file.isEmpty())
        return std::nullopt;
    return std::filesystem::path(file.toStdString());
}

std::optional<std::filesystem::path> QtDialogs::runSavePanel(const SavePanel& panel) {
    QString file =
        QFileDialog::getSaveFileName(nullptr, QString(), QString::fromStdString(panel.nameFieldStringValue),
                                     filters(panel.allowedContentTypes));
    // Qt reports a cancelled dialog as an empty name.
    if (file.isEmpty())
        return std::nullopt;
    return std::filesystem::path(file.toStdString());
}

void QtSystemAlert::beep() {
    QApplication::beep();
}

} // namespace brelin
