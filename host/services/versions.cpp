#include "host/services/versions.h"

namespace {

constinit TolmVersion algorithmicVersion = kCurrentVersion;
constinit int saveVersion = kCurrentSaveVersion;
constinit int restoreVersion = kCurrentSaveVersion;

}  // namespace

TolmVersion get_algorithmic_version() { return algorithmicVersion; }
void set_algorithmic_version(TolmVersion version) { algorithmicVersion = version; }

int get_save_version_number() { return saveVersion; }
void set_save_version_number(int version) { saveVersion = version; }

int get_restore_version_number() { return restoreVersion; }
void set_restore_version_number(int version) { restoreVersion = version; }
