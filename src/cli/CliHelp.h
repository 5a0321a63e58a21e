#pragma once
// The --help texts of kva-setup-cli and of each command.
#include <QString>

enum class TCliCommand;

QString ProgramHelp();
QString CommandHelp(TCliCommand command);
