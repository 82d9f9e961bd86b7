#pragma once

#include "Brelin/Qt/Views/ContentViews.h"

#include <QWidget>

namespace brelin {

// The "Giới thiệu" tab: the logo, the name and version, a few facts and the footer.
class AboutPage : public QWidget {
public:
    explicit AboutPage(const ViewContext& context, QWidget* parent = nullptr);
};

} // namespace brelin
