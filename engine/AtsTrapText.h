#pragma once
#include <QString>

// An ATS unit's English event text to the text to show, in the language
// library's words; empty when the text is not one the units send.
QString GetAtsTrapText(QString strText);
