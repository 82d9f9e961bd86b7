#pragma once

#include <QVBoxLayout>
#include <QWidget>

#include <optional>
#include <string_view>

class QScrollArea;

namespace brelin {

class ThemedLabel;

// A line between two rows of a card, indented from the leading edge.
class RowDivider : public QWidget {
    Q_OBJECT

public:
    // `indent` 0 draws the line across the whole width.
    explicit RowDivider(int indent = 14, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int indent_;
};

// A group of rows on a lightly filled rounded panel, with an optional title above it.
class SettingsCard : public QWidget {
    Q_OBJECT

public:
    explicit SettingsCard(std::optional<std::string_view> title = std::nullopt, QWidget* parent = nullptr);

    // Appends a row, with a divider before it unless it is the first.
    void addRow(QWidget* row);
    // Appends a widget as it is (no divider).
    void addWidget(QWidget* widget, int stretch = 0);
    QWidget* panel() const { return panel_; }
    QVBoxLayout* panelLayout() const { return body_; }

private:
    QWidget* panel_;
    QVBoxLayout* body_;
    int rows_ = 0;
};

// A row of a card: a title with an optional caption below it, and a control at the trailing edge.
class SettingsRowWidget : public QWidget {
    Q_OBJECT

public:
    SettingsRowWidget(std::string_view title, std::optional<std::string_view> caption, QWidget* trailing,
                      QWidget* parent = nullptr);

    ThemedLabel* titleLabel() const { return title_; }
    ThemedLabel* captionLabel() const { return caption_; }
    QWidget* trailing() const { return trailing_; }

private:
    ThemedLabel* title_;
    ThemedLabel* caption_ = nullptr;
    QWidget* trailing_;
};

// A page of the settings window: cards stacked from the top with even spacing.
QVBoxLayout* pageLayout(QWidget* page, int spacing = 16);

// A frameless, vertically scrolling area over `content` that lets the card's panel show through.
QScrollArea* cardScrollArea(QWidget* content);

} // namespace brelin
