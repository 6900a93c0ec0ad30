/*
 * Holds one id with its Chinese and English names, both taken straight from the cells as text.
 */
#pragma once

#include <string>

#include "core/TableRow.h"

namespace siege::battle {

// One row of "随机名称表.csv".
class RandomNameData {
 public:
  explicit RandomNameData(const core::TableRow& row)
      : id(row.Int("id")), nameChina(row.Text("name_chinese")), nameEnglish(row.Text("name_english")) {}

  int id = 0;
  std::string nameChina;
  std::string nameEnglish;
};

}  // namespace siege::battle
