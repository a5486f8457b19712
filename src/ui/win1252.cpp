#include "ui/win1252.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

namespace zx::ui {

namespace {

constexpr const char* kCodec = "windows-1252";

}  // namespace

QString FromWin1252(std::string_view bytes) {
  // The codec maps the five unassigned bytes to the C1 controls of the same
  // number, so every byte string survives the round trip.
  QStringDecoder decoder(kCodec);
  return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

bool FitsWin1252(const QString& text) {
  // A fresh encoder each time: its error flag never resets.
  QStringEncoder encoder(kCodec);
  const QByteArray bytes = encoder(text);
  return !encoder.hasError();
}

std::string ToWin1252(const QString& text) {
  QStringEncoder encoder(kCodec);
  const QByteArray bytes = encoder(text);
  if (!encoder.hasError()) return bytes.toStdString();
  // Rare path: encode character by character so each misfit becomes one '?'.
  std::string result;
  result.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    QStringEncoder single(kCodec);
    const QByteArray piece = single(QStringView(text).mid(i, length));
    if (single.hasError())
      result += '?';
    else
      result += piece.toStdString();
    i += length;
  }
  return result;
}

}  // namespace zx::ui
