#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class dialog_error;
}

// The controller's one warning window: a text and an image set by the caller,
// application-modal, kept between showings.
class dialog_error : public QWidget
{
    Q_OBJECT

public:
    explicit dialog_error(QWidget *parent = nullptr);
    ~dialog_error() override;

    // Rich text when it looks like HTML, so callers may pass line breaks and links.
    void setText(const QString &text);
    // name: a resource below ":/img/img/", without its ".png".
    void setImage(const QString &name);

private:
    std::unique_ptr<Ui::dialog_error> ui;
};
