#pragma once

#include <QString>

class HostileOperator;

// The console of domivox-operator --hostile: one command line in, the text to print out.
QString runHostileCommand(HostileOperator &server, const QString &line);
