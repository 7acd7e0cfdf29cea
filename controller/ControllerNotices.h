#pragma once

#include <QString>

#include <memory>

class MultimediaTest;
class QJsonObject;
class dialog_error;

// The controller's messages to the resident in its warning window: what the server
// refused, an update on offer (once a run), settings that could not be saved, a call
// cut by a fault; and the microphone test, shown once by itself when no microphone
// is found.
class ControllerNotices
{
public:
    explicit ControllerNotices(MultimediaTest *microphoneTest);
    ~ControllerNotices();

    // The warning window, for the other parts' messages.
    dialog_error *window() const { return warning.get(); }
    void warn(const QString &text);

    // The server's "mess", shown as it is written.
    void serverRefusal(const QJsonObject &message);
    // The accepted login's "versions": a newer client is announced once a run.
    void updateOnOffer(const QJsonObject &loginAnswer);
    // registered: the registration is complete, so nothing of it is lost with the settings.
    void settingsUnsaved(const QString &folder, bool registered);
    void callCutByFault();
    void microphoneMissing();

private:
    std::unique_ptr<dialog_error> warning;
    MultimediaTest *microphoneTest;
    bool updateNoticeShown = false;
    bool microphoneWarningShown = false;
};
