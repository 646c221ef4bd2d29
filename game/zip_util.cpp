/*
 * Defines the archive calls as no-ops; the directory call returns nullopt, not an empty list.
 */
#include "game/zip_util.h"

void ZipUtil::Unzip(const std::string&, const std::string&) {}

void ZipUtil::Zip(const std::string&, const std::vector<std::string>&) {}

std::optional<std::vector<std::string>> ZipUtil::ZipDirectoryContents(const std::string&, const std::string&) {
  return std::nullopt;
}
