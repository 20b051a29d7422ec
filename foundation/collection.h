// foundation/collection.h — the owning list every document model (NF-e, CT-e, MDF-e, CF-e
// and the rest) holds its repeated groups in.
#pragma once
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

#include "foundation/base.h"

namespace orvo::foundation {

// An owning list of a document model. New and Add append an item made by its class's
// constructor (so its defaults and sub-groups exist) and return it; Items raises
// rtl::EListError for an index outside 0 to Count - 1; Assign (and the copy) empties the
// list and appends a copy of every item of the source, in order.
template <class T>
class TOrvoCollection : protected TOrvoObjectList<T> {
  using Base = TOrvoObjectList<T>;

 public:
  TOrvoCollection() = default;
  TOrvoCollection(const TOrvoCollection& Source) : Base() { Assign(Source); }
  TOrvoCollection& operator=(const TOrvoCollection& Source) {
    Assign(Source);
    return *this;
  }

  T* New() {
    auto item = std::make_unique<T>();
    T* novo = item.get();
    Base::Add(std::move(item));
    return novo;
  }
  T* Add() { return New(); }

  using Base::begin;
  using Base::Clear;
  using Base::Count;
  using Base::Delete;
  using Base::end;
  using Base::Items;
  using Base::operator[];

  // Puts the item at the index; the item it replaces is freed. An empty item is refused, so
  // no list ever holds an absent group.
  void SetItem(int Index, std::unique_ptr<T> Item) {
    if (!Item) throw std::invalid_argument("item vazio");
    Base::SetItem(Index, std::move(Item));
  }

  void Assign(const TOrvoCollection& Source) {
    if (&Source == this) return;
    // Copies first, so a source reached through this list's own items stays valid.
    std::vector<std::unique_ptr<T>> copias;
    copias.reserve(static_cast<std::size_t>(Source.Count()));
    for (const T* item : Source) copias.push_back(std::make_unique<T>(*item));
    Base::Clear();
    for (auto& copia : copias) Base::Add(std::move(copia));
  }
};

}  // namespace orvo::foundation
