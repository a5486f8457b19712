// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A reader of the INI files that QSettings writes, without Qt: the one
// settings reader of both programs, which read the same files as earlier
// versions of the window did through QSettings.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/files.h"

namespace zx {

class IniFile {
 public:
  // Parses INI text as QSettings does: keys of [General] stand alone, those
  // of another section are "Section/key"; the last of repeated keys counts.
  static IniFile Parse(std::string_view text);
  // Reads and parses a file of at most kMaxSettingsBytes, never waiting
  // for a FIFO; nothing when it cannot be read, with the failed read (its
  // status and reason) in `failed`.
  static std::optional<IniFile> Load(const std::string& path, ReadResult* failed = nullptr);

  // What QSettings' value(key).toString() gives: a list or a value of a
  // type other than text gives an empty string.
  std::optional<std::u16string> Value(std::string_view key) const;
  // Every key with its value, keys in UTF-8.
  const std::map<std::string, std::u16string>& Values() const { return values_; }

 private:
  std::map<std::string, std::u16string> values_;
};

// The files that QSettings reads for the native format, user scope and the
// given organisation and application on Linux, first found first taken:
// the user's file of the application, the user's file of the organisation,
// then the application's and the organisation's files in each system folder
// ($XDG_CONFIG_HOME or ~/.config; $XDG_CONFIG_DIRS or /etc/xdg).
std::vector<std::string> SettingsSearchPath(std::string_view organization,
                                            std::string_view application);

// A value as QSettings finds it in the files of SettingsSearchPath. A file
// that is there but cannot be read (a folder, a FIFO, one beyond the bound)
// is skipped, with a warning that names it.
class SettingsFiles {
 public:
  explicit SettingsFiles(const std::vector<std::string>& paths);
  std::optional<std::u16string> Value(std::string_view key) const;
  const std::vector<std::string>& Warnings() const { return warnings_; }

 private:
  std::vector<IniFile> files_;
  std::vector<std::string> warnings_;
};

std::string ToUtf8(std::u16string_view text);

}  // namespace zx
