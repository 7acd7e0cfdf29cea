#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class dialog_error;
}

// The controller's one warning window: a text and an image set by the caller, kept
// between showings. It blocks no other window (a ring must still be answerable),
// closes with its "OK" button, Escape or Return, and never grows past the screen:
// a long text scrolls.
class dialog_error : public QWidget
{
    Q_OBJECT

public:
    enum class Kind {
        Information,
        Warning
    };

    explicit dialog_error(QWidget *parent = nullptr);
    ~dialog_error() override;

    // Rich text when it looks like HTML, so callers may pass line breaks and links.
    void setText(const QString &text);
    // name: a resource below ":/img/img/", without its ".png".
    void setImage(const QString &name);
    // The text with the image of its kind, named for screen readers, shown.
    void showMessage(const QString &text, Kind kind);

public slots:
    void on_B_OK_clicked();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The size the text asks for, within the screen's free area.
    void fitToScreen();

    std::unique_ptr<Ui::dialog_error> ui;
};
