// sat/cfe_teste_xml.h — the check every text the CF-e tests produce passes.
#pragma once
#include <string>

#include <gtest/gtest.h>

#include "dfe/xml/xml_document.h"

namespace orvo::sat::teste {

// The text is well-formed XML (libxml2 parses it).
inline ::testing::AssertionResult XmlBemFormado(const std::string& xml) {
  try {
    dfe::TOrvoXmlDocument doc;
    doc.LoadFromXml(xml);
    return ::testing::AssertionSuccess();
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure() << e.what() << "\n" << xml;
  }
}

}  // namespace orvo::sat::teste
