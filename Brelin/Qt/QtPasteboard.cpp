/*
 * Reads and writes plain text and RTF on the desktop clipboard through Qt. Reads look at the live
 * clipboard, whoever filled it, while writes are remembered in text_ and rtf_ and offered together
 * by publish(). To replace everything, clearContents() has to come first; otherwise a
 * representation set earlier is offered again beside the new one.
 */
#include "Brelin/Qt/QtPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace brelin {

namespace {

// Reading tries these in order and takes the first that is present; publish() writes only the
// first.
constexpr const char* rtfTypes[] = {"text/rtf", "application/rtf"};

} // namespace

std::optional<std::string> QtPasteboard::string() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText())
        return std::nullopt;
    return data->text().toStdString();
}

std::optional<std::vector<std::uint8_t>> QtPasteboard::rtfData() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr)
        return std::nullopt;
    for (const char* type : rtfTypes) {
        if (!data->hasFormat(type))
            continue;
        QByteArray bytes = data->data(type);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }
    return std::nullopt;
}

void QtPasteboard::clearContents() {
    text_.reset();
    rtf_.reset();
    QGuiApplication::clipboard()->clear();
}

bool QtPasteboard::setString(const std::string& text) {
    text_ = text;
    publish();
    return true;
}

bool QtPasteboard::setRtfData(const std::vector<std::uint8_t>& data) {
    rtf_ = data;
    publish();
    return true;
}

// The clipboard holds one set of representations at a time, so each write offers all of them again.
void QtPasteboard::publish() {
    // setMimeData() takes ownership of this object, so it is not deleted here.
    auto* data = new QMimeData;
    if (text_)
        data->setText(QString::fromStdString(*text_));
    if (rtf_)
        data->setData(rtfTypes[0],
                      QByteArray(reinterpret_cast<const char*>(rtf_->data()), qsizetype(rtf_->size())));
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace brelin
