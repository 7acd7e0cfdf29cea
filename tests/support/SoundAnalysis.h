#pragma once

#include <QString>
#include <QVector>

// What the sound tests hear in a recording.

// Power of one frequency in a block of samples (Goertzel).
double tonePower(const QVector<double> &samples, int rate, double frequency);
double rms(const QVector<double> &samples);
// The samples of a 16-bit PCM WAV file, channels averaged; empty when it is not one.
QVector<double> wavSamples(const QString &path, int *rate);
