#pragma once
#include <QString>

class QFileDevice;

// Why a file could not be written, as the message "<file name>: <reason>" tells the user: the
// system's reason in the interface language. Qt gives the reason in English only, so the reasons a
// user meets are resource texts in both languages; another one stays as the system gives it.
QString FileErrorText(const QFileDevice &file);
// "<file name>: <reason>".
QString FileFailureText(const QFileDevice &file);
// The system's reason of an errno code, in the interface language as above.
QString SystemErrorText(int code);
