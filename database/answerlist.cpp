#include "database/answerlist.h"

#include <algorithm>

void TAnswerList::reserve(std::size_t count, std::size_t bytes)
{
    Starts.reserve(count);
    Text.reserve(bytes + count);
}

void TAnswerList::RemoveLaterCopies(std::size_t position)
{
    if (position >= size()) return;
    const std::string_view kept = (*this)[position];
    Starts.erase(std::remove_if(Starts.begin() + static_cast<std::ptrdiff_t>(position) + 1, Starts.end(),
                                [&](std::size_t start) {
                                    return std::string_view(Text.data() + start) == kept;
                                }),
                 Starts.end());
}

TAnswerList& TAnswerList::operator=(const std::vector<std::string>& texts)
{
    clear();
    for (const std::string& text : texts) push_back(text);
    return *this;
}

bool operator==(const TAnswerList& list, const std::vector<std::string>& texts)
{
    return std::equal(list.begin(), list.end(), texts.begin(), texts.end(),
                      [](std::string_view a, const std::string& b) { return a == b; });
}
