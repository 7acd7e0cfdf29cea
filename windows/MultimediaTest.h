#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

class MicrophoneLevel;

namespace Ui {
class MultimediaTest;
}

// The microphone test: shows at each showing whether the PC has an audio input;
// while shown, the live level of the microphone chosen in the options (the
// system's default when none is, or when the chosen one is gone) and its name.
class MultimediaTest : public QWidget
{
    Q_OBJECT

public:
    explicit MultimediaTest(QWidget *parent = nullptr);
    ~MultimediaTest() override;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void on_B_Close_clicked();

private:
    // Whether an input was found, as the last look found it.
    void showInputs();
    void startLevel();

    std::unique_ptr<Ui::MultimediaTest> ui;
    MicrophoneLevel *meter;
    // The audio inputs found at the last showing.
    QStringList inputs;
};
