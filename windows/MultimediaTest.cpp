#include "windows/MultimediaTest.h"

#include "core/AudioDevices.h"
#include "core/MicrophoneLevel.h"
#include "core/MicrophonePresence.h"
#include "core/QtAudioDevice.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "ui_MultimediaTest.h"
#include "windows/EscapeCloses.h"
#include "windows/ScreenFit.h"

#include <QPixmap>
#include <QShowEvent>

namespace {
constexpr char MicrophoneFoundImage[] = ":/img/img/ic_mic_green_48dp.png";
constexpr char MicrophoneAbsentImage[] = ":/img/img/ic_mic_red_48dp.png";
} // namespace

MultimediaTest::MultimediaTest(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::MultimediaTest>())
    , meter(new MicrophoneLevel(this))
{
    ui->setupUi(this);
    closeOnEscape(this);
    connect(meter, &MicrophoneLevel::level, ui->niveau, &QProgressBar::setValue);
}

// Qt's sound-server input runs the event loop while it closes: done while the
// window is still whole, not among its children's deletion.
MultimediaTest::~MultimediaTest()
{
    meter->stop();
}

void MultimediaTest::showEvent(QShowEvent *event)
{
    inputs = findAudioInputs();
    showInputs();
    startLevel();
    ScreenFit::apply(this);
    event->accept();
}

void MultimediaTest::showInputs()
{
    if (!inputs.isEmpty()) {
        ui->I_MIC->setPixmap(QPixmap(QLatin1String(MicrophoneFoundImage)));
        ui->information->setText(tr("Microphone détecté"));
    } else {
        ui->I_MIC->setPixmap(QPixmap(QLatin1String(MicrophoneAbsentImage)));
        ui->information->setText(tr("Microphone absent"));
    }
}

// The chosen microphone if the multimedia back end has it, else the system's default.
void MultimediaTest::startLevel()
{
    ui->niveau->setValue(0);
    // Without any input, Qt's audio layer is not asked at all: on Linux it lists
    // ALSA's plugins by loading each one, on the GUI thread.
    const bool present = !inputs.isEmpty();
    ui->niveau->setEnabled(present);
    ui->microphone_name->setVisible(present);
    if (!present)
        return;
    const QString chosen = SettingsStore().value(SettingsKey::MicrophoneDevice).toString();
    const AudioDevices devices = AudioDevices::current();
    QAudioDeviceInfo device = chosen.isEmpty() ? QAudioDeviceInfo() : qtAudioDevice(QAudio::AudioInput, chosen);
    if (!device.isNull()) {
        const AudioDevice *listed = devices.input(chosen);
        ui->microphone_name->setText(tr("Microphone : %1").arg(listed ? listed->name : chosen));
    } else {
        const AudioDevice *standard = devices.input(devices.defaultInput);
        const QString name = standard ? standard->name : tr("par défaut du système");
        ui->microphone_name->setText(chosen.isEmpty()
                                         ? tr("Microphone : %1").arg(name)
                                         : tr("Microphone choisi absent (%1), à sa place : %2").arg(chosen, name));
        device = QAudioDeviceInfo::defaultInputDevice();
    }
    const bool heard = !device.isNull();
    ui->niveau->setEnabled(heard);
    ui->microphone_name->setVisible(heard);
    if (heard)
        meter->start(device);
}

// No microphone stays open behind a hidden window.
void MultimediaTest::hideEvent(QHideEvent *event)
{
    meter->stop();
    QWidget::hideEvent(event);
}

void MultimediaTest::on_B_Close_clicked()
{
    close();
}

void MultimediaTest::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The microphone's name stays as it was found; the form would blank it.
        const QString microphone = ui->microphone_name->text();
        ui->retranslateUi(this);
        ui->microphone_name->setText(microphone);
        if (isVisible())
            showInputs();
    }
    QWidget::changeEvent(event);
}
