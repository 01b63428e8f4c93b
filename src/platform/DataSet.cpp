/*
 * Keeps the list of observers and calls them in the order they were added.
 */
#include "platform/DataSet.h"

#include <algorithm>
#include <utility>

namespace ocelar {

int DataSet::AddObserver(std::function<void()> observer) {
  const int id = nextObserverId_++;
  observers_.emplace_back(id, std::move(observer));
  return id;
}

void DataSet::RemoveObserver(int id) {
  std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

void DataSet::NotifyObservers() const {
  // An observer must not add or remove observers during this loop: that would invalidate its
  // iterators.
  for (const auto& [id, observer] : observers_) observer();
}

}  // namespace ocelar
