#include "app/look/fontconfiguration.h"

#include <fontconfig/fontconfig.h>

TFontConfigurationLoad::TFontConfigurationLoad() : Reader([] { FcInit(); }) {}

TFontConfigurationLoad::~TFontConfigurationLoad() { Wait(); }

void TFontConfigurationLoad::Wait()
{
    if (Reader.joinable()) Reader.join();
}
