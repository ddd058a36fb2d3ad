#pragma once
// Dynamic arrays of the geometry library.
//
// ON_SimpleArray<T> holds plain values (numbers, points, pointers); ON_ClassArray<T> holds
// objects with constructors (strings...); ON_ObjectArray<T> is a class array of ON_Object
// descendants. All three keep their elements contiguous; pointers into an array are valid
// until it grows or shrinks. Indexes are int; a subscript out of range is undefined, as on the
// host; At() answers null instead.
#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace pf {
template <class T>
class ArrayBase {
 public:
  ArrayBase() = default;
  explicit ArrayBase(int p_capacity) { Reserve(p_capacity); }

  int Count() const { return static_cast<int>(a_items.size()); }
  unsigned int UnsignedCount() const { return static_cast<unsigned int>(a_items.size()); }
  int Capacity() const { return static_cast<int>(a_items.capacity()); }
  bool IsEmpty() const { return a_items.empty(); }

  template <class I, class = std::enable_if_t<std::is_integral<I>::value>>
  T& operator[](I p_index) {
    return a_items[static_cast<std::size_t>(p_index)];
  }
  template <class I, class = std::enable_if_t<std::is_integral<I>::value>>
  const T& operator[](I p_index) const {
    return a_items[static_cast<std::size_t>(p_index)];
  }
  // Null when out of range.
  T* At(int p_index) {
    return inRange(p_index) ? &a_items[static_cast<std::size_t>(p_index)] : nullptr;
  }
  const T* At(int p_index) const {
    return inRange(p_index) ? &a_items[static_cast<std::size_t>(p_index)] : nullptr;
  }
  // Null for an empty array.
  T* First() { return a_items.empty() ? nullptr : &a_items.front(); }
  const T* First() const { return a_items.empty() ? nullptr : &a_items.front(); }
  T* Last() { return a_items.empty() ? nullptr : &a_items.back(); }
  const T* Last() const { return a_items.empty() ? nullptr : &a_items.back(); }
  // The elements; null for an empty array.
  T* Array() { return a_items.empty() ? nullptr : a_items.data(); }
  const T* Array() const { return a_items.empty() ? nullptr : a_items.data(); }

  void Append(const T& p_value) { a_items.push_back(p_value); }
  void Append(T&& p_value) { a_items.push_back(std::move(p_value)); }
  void Append(int p_count, const T* p_values) {
    if (p_count > 0 && p_values) a_items.insert(a_items.end(), p_values, p_values + p_count);
  }
  // A default element at the end.
  T& AppendNew() {
    a_items.emplace_back();
    return a_items.back();
  }
  // Index 0..Count(); others are ignored.
  void Insert(int p_index, const T& p_value) {
    if (p_index >= 0 && p_index <= Count()) a_items.insert(a_items.begin() + p_index, p_value);
  }
  // Removes the last element / the element at an index (others ignored).
  void Remove() {
    if (!a_items.empty()) a_items.pop_back();
  }
  void Remove(int p_index) {
    if (inRange(p_index)) a_items.erase(a_items.begin() + p_index);
  }
  void Empty() { a_items.clear(); }
  void Destroy() { std::vector<T>().swap(a_items); }
  // Grows with default elements or shrinks.
  void SetCount(int p_count) {
    a_items.resize(p_count > 0 ? static_cast<std::size_t>(p_count) : 0u);
  }
  void SetCapacity(int p_capacity) {
    if (p_capacity < Count()) SetCount(p_capacity);
    Reserve(p_capacity);
  }
  void Reserve(int p_capacity) {
    if (p_capacity > 0) a_items.reserve(static_cast<std::size_t>(p_capacity));
  }
  void Reverse() { std::reverse(a_items.begin(), a_items.end()); }
  void Swap(int p_i, int p_j) {
    if (inRange(p_i) && inRange(p_j))
      std::swap(a_items[static_cast<std::size_t>(p_i)], a_items[static_cast<std::size_t>(p_j)]);
  }
  // Index of the first element equal to p_value, or -1.
  int Search(const T& p_value) const {
    for (std::size_t l_i = 0; l_i < a_items.size(); ++l_i)
      if (a_items[l_i] == p_value) return static_cast<int>(l_i);
    return -1;
  }
  // Sorts with a three-way comparison (negative, 0, positive), keeping equal elements in order.
  void QuickSort(int (*p_compare)(const T*, const T*)) {
    std::stable_sort(a_items.begin(), a_items.end(),
                     [p_compare](const T& a, const T& b) { return p_compare(&a, &b) < 0; });
  }

  typename std::vector<T>::iterator begin() { return a_items.begin(); }
  typename std::vector<T>::iterator end() { return a_items.end(); }
  typename std::vector<T>::const_iterator begin() const { return a_items.begin(); }
  typename std::vector<T>::const_iterator end() const { return a_items.end(); }

  // The storage as a standard vector.
  std::vector<T>& Std() { return a_items; }
  const std::vector<T>& Std() const { return a_items; }

 private:
  bool inRange(int p_index) const { return p_index >= 0 && p_index < Count(); }
  std::vector<T> a_items;
};
}  // namespace pf

template <class T>
class ON_SimpleArray : public pf::ArrayBase<T> {
 public:
  using pf::ArrayBase<T>::ArrayBase;
  // Sets every element to zero bytes.
  void Zero() {
    static_assert(std::is_trivially_copyable<T>::value, "Zero needs plain values");
    for (T& l_item : *this) l_item = T{};
  }
  // The element pointer, as the host's arrays convert.
  operator T*() { return this->Array(); }
  operator const T*() const { return this->Array(); }
};

template <class T>
class ON_ClassArray : public pf::ArrayBase<T> {
 public:
  using pf::ArrayBase<T>::ArrayBase;
};

template <class T>
class ON_ObjectArray : public ON_ClassArray<T> {
 public:
  using ON_ClassArray<T>::ON_ClassArray;
};
