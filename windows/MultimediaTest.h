#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

namespace Ui {
class MultimediaTest;
}

// The microphone test: shows at each showing whether the PC has an audio input.
class MultimediaTest : public QWidget
{
    Q_OBJECT

public:
    explicit MultimediaTest(QWidget *parent = nullptr);
    ~MultimediaTest() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_B_Close_clicked();

private:
    std::unique_ptr<Ui::MultimediaTest> ui;
    // The audio inputs found at the last showing.
    QStringList inputs;
};
