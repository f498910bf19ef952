#pragma once

#include <thread>

// The desktop's font configuration (its files and the caches of its font
// list), read on a thread of its own. A fresh process pays several
// milliseconds for it at the first text measured; read beside other work,
// it is there by the time the first font is looked up.
//
// Started once the application object exists: the application sets the
// process's locale and may take variables out of its environment, which
// the reading depends on. Wait() before the first font is used: a font
// looked up sooner reads the configuration once more beside the thread
// (safe, only slower). The object waits for the thread at the latest when
// it is destroyed.
class TFontConfigurationLoad {
public:
    TFontConfigurationLoad();
    ~TFontConfigurationLoad();
    TFontConfigurationLoad(const TFontConfigurationLoad&) = delete;
    TFontConfigurationLoad& operator=(const TFontConfigurationLoad&) = delete;

    // Returns once the configuration has been read.
    void Wait();

private:
    std::thread Reader;
};
