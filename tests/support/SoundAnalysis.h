#pragma once

#include <QString>
#include <QVector>

// What the sound tests hear in a recording.

// Power of one frequency in a block of samples (Goertzel).
double tonePower(const QVector<double> &samples, int rate, double frequency);
double rms(const QVector<double> &samples);
// The samples of a 16-bit PCM WAV file, channels averaged; empty when it is not one.
QVector<double> wavSamples(const QString &path, int *rate);

// The doorbell chime's two tones (Hz).
constexpr double ChimeHighHz = 659.26;
constexpr double ChimeLowHz = 523.25;
// Empty when samples hold the chime (loud enough, both tones well above frequencies
// it does not contain); otherwise what is missing.
QString chimeMissing(const QVector<double> &samples, int rate);
