#include "MultimediaTest.h"

#include "MicrophonePresence.h"
#include "ui_MultimediaTest.h"

#include <QPixmap>
#include <QShowEvent>

namespace {
constexpr char MicrophoneFoundImage[] = ":/img/img/ic_mic_green_48dp.png";
constexpr char MicrophoneAbsentImage[] = ":/img/img/ic_mic_red_48dp.png";
} // namespace

MultimediaTest::MultimediaTest(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::MultimediaTest>())
{
    ui->setupUi(this);
}

MultimediaTest::~MultimediaTest() = default;

void MultimediaTest::showEvent(QShowEvent *event)
{
    inputs = findAudioInputs();
    if (!inputs.isEmpty()) {
        ui->I_MIC->setPixmap(QPixmap(QLatin1String(MicrophoneFoundImage)));
        ui->information->setText(tr("Microphone détecté"));
    } else {
        ui->I_MIC->setPixmap(QPixmap(QLatin1String(MicrophoneAbsentImage)));
        ui->information->setText(tr("Microphone absent"));
    }
    event->accept();
}

void MultimediaTest::on_B_Close_clicked()
{
    close();
}
