// ZipUtil: archive helpers that nothing in the game calls. On this platform they do nothing:
// Unzip and Zip leave the files alone and ZipDirectoryContents gives no list.
#pragma once

#include <optional>
#include <string>
#include <vector>

class ZipUtil {
 public:
  static void Unzip(const std::string& zipFilePath, const std::string& location);
  static void Zip(const std::string& zipFileName, const std::vector<std::string>& files);
  static std::optional<std::vector<std::string>> ZipDirectoryContents(const std::string& zipFileName,
                                                                      const std::string& directoryPath);
};
