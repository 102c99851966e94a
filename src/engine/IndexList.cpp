/*
 * Implements copy-on-write over a shared_ptr to a vector. Reads go straight to the shared vector.
 * Each changing call goes through own(), which first makes a new empty list when there is none, or
 * a private copy when other IndexLists hold the same one.
 */
#include "engine/IndexList.h"

#include <algorithm>  // std::equal
#include <stdexcept>  // at past the end
#include <utility>    // std::move

IndexList::IndexList(std::initializer_list<unsigned int> values)
    : list(std::make_shared<std::vector<unsigned int>>(values)) {}

IndexList::IndexList(std::vector<unsigned int> values)
    : list(std::make_shared<std::vector<unsigned int>>(std::move(values))) {}

IndexList& IndexList::operator=(std::initializer_list<unsigned int> values) {
    list = std::make_shared<std::vector<unsigned int>>(values);
    return *this;
}

// Unlike operator[], which dereferences list unchecked, this checks against size(), which is 0 for
// a null list.
const unsigned int& IndexList::at(size_t k) const {
    if (k >= size()) {
        throw std::out_of_range("IndexList::at");
    }
    return (*list)[k];
}

bool IndexList::sharesListWith(const IndexList& other) const {
    // Two empty lists with no vector never count as sharing.
    return list != nullptr && list == other.list;
}

void IndexList::push_back(unsigned int value) {
    own().push_back(value);
}

void IndexList::reserve(size_t count) {
    own().reserve(count);
}

void IndexList::resize(size_t count) {
    own().resize(count);
}

void IndexList::insert(const_iterator position, std::initializer_list<unsigned int> values) {
    // The position may point into a list that own() is about to leave.
    const size_t at = static_cast<size_t>(position - begin());
    std::vector<unsigned int>& target = own();
    target.insert(target.begin() + static_cast<std::ptrdiff_t>(at), values);
}

std::vector<unsigned int>& IndexList::own() {
    if (!list) {
        list = std::make_shared<std::vector<unsigned int>>();
    } else if (list.use_count() > 1) {
        list = std::make_shared<std::vector<unsigned int>>(*list);
    }
    return *list;
}

bool operator==(const IndexList& a, const IndexList& b) {
    // Sizes are compared first because three-iterator std::equal would read b past its end if b
    // were shorter.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool operator==(const IndexList& a, const std::vector<unsigned int>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool operator==(const std::vector<unsigned int>& a, const IndexList& b) {
    return b == a;
}

bool operator!=(const IndexList& a, const IndexList& b) {
    return !(a == b);
}

std::ostream& operator<<(std::ostream& out, const IndexList& list) {
    out << '{';
    for (size_t k = 0; k < list.size(); ++k) {
        out << (k == 0 ? "" : ", ") << list[k];
    }
    return out << '}';
}
