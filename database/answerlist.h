#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// The translations of the due records, in scan order. They are packed into
// one block of text, each followed by a NUL, so that a table of a million
// records costs two allocations instead of one per translation, and every
// element can be handed to the matchers as a NUL-terminated text.
class TAnswerList {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const TAnswerList* list, std::size_t index) : List(list), Index(index) {}
        std::string_view operator*() const { return (*List)[Index]; }
        const_iterator& operator++()
        {
            ++Index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++Index;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.Index == b.Index; }

    private:
        const TAnswerList* List = nullptr;
        std::size_t Index = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string_view;

    std::size_t size() const { return Starts.size(); }
    bool empty() const { return Starts.empty(); }

    std::string_view operator[](std::size_t i) const
    {
        return {Text.data() + Starts[i], Length(i)};
    }
    // Element i as a NUL-terminated text.
    const char* c_str(std::size_t i) const { return Text.data() + Starts[i]; }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    void push_back(std::string_view text)
    {
        Starts.push_back(Text.size());
        Text.append(text);
        Text.push_back('\0');
    }

    // Room for `count` elements of `bytes` characters in all.
    void reserve(std::size_t count, std::size_t bytes);

    void shrink_to_fit()
    {
        Starts.shrink_to_fit();
        Text.shrink_to_fit();
    }

    void clear()
    {
        Starts.clear();
        Text.clear();
    }

    // Removes every element after `position` that equals element `position`;
    // the later elements move down. Their text stays in the block: the list
    // never grows again once the scan has filled it.
    void RemoveLaterCopies(std::size_t position);

    TAnswerList& operator=(const std::vector<std::string>& texts);
    friend bool operator==(const TAnswerList& list, const std::vector<std::string>& texts);

private:
    std::size_t Length(std::size_t i) const
    {
        // Each element ends at the NUL that follows it.
        return std::char_traits<char>::length(Text.data() + Starts[i]);
    }

    std::string Text;
    std::vector<std::size_t> Starts;
};
