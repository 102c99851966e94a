#ifndef ENGINE_INDEXLIST_H
#define ENGINE_INDEXLIST_H

#include <cstddef>           // sizes
#include <initializer_list>  // lists written out
#include <memory>            // the shared list
#include <ostream>           // printing in test messages
#include <vector>            // the values

// A part's triangle list, three vertex numbers per triangle, read like a
// std::vector. Copies share one list until one of them is changed, which
// then gets a list of its own: the ground's tiles are cut from one grid and
// number their vertices alike, and on a large ground one list instead of 256
// equal ones is hundreds of megabytes.
//
// Reading never copies. Changing a list invalidates pointers and iterators
// into it, as with a std::vector; a list shared by several copies is not
// changed while another thread reads it.
class IndexList {
public:
    using value_type = unsigned int;
    using const_iterator = const unsigned int*;
    using iterator = const_iterator;

    IndexList() = default;
    IndexList(std::initializer_list<unsigned int> values);
    IndexList(std::vector<unsigned int> values);  // NOLINT: a vector is a list
    IndexList& operator=(std::initializer_list<unsigned int> values);

    size_t size() const { return list ? list->size() : 0; }
    bool empty() const { return size() == 0; }
    const unsigned int* data() const { return list ? list->data() : nullptr; }
    const unsigned int& operator[](size_t k) const { return (*list)[k]; }
    // Throws std::out_of_range past the end, as std::vector::at.
    const unsigned int& at(size_t k) const;
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size(); }

    // True when both hold the very same list (not merely equal values).
    bool sharesListWith(const IndexList& other) const;

    void push_back(unsigned int value);
    void reserve(size_t count);
    void resize(size_t count);
    void insert(const_iterator position, std::initializer_list<unsigned int> values);

private:
    // The list, made this copy's own first when others share it.
    std::vector<unsigned int>& own();

    std::shared_ptr<std::vector<unsigned int>> list;  // null: no values
};

bool operator==(const IndexList& a, const IndexList& b);
bool operator==(const IndexList& a, const std::vector<unsigned int>& b);
bool operator==(const std::vector<unsigned int>& a, const IndexList& b);
bool operator!=(const IndexList& a, const IndexList& b);
// "{0, 1, 2}", for test messages.
std::ostream& operator<<(std::ostream& out, const IndexList& list);

#endif
