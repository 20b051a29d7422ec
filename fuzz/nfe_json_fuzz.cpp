// The NF-e JSON form reader on any text.
#include <stdexcept>
#include <string>

#include "fuzz/alvo_fuzz.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string texto(reinterpret_cast<const char*>(data), size);
  orvo::nfe::TNFe nfe;
  orvo::nfe::TNFeJSONReader leitor(&nfe);
  try {
    leitor.LerJSON(texto);
  } catch (const std::exception&) {
    // A malformed form is answered with the reader's message.
  }
  return 0;
}

std::vector<std::string> SementesDoAlvo() {
  return {
      "{\"infNFe\":{\"versao\":4.00},\"Identificacao\":{\"cNF\":\"12345678\",\"natOp\":\"VENDA\",\"mod\":55,\"serie\":1,"
      "\"nNF\":10,\"dhEmi\":\"2024-03-05T10:00:00-03:00\"},\"Emitente\":{\"CNPJCPF\":\"11222333000181\",\"xNome\":\"E\"},"
      "\"Produtos\":[{\"cProd\":\"1\",\"xProd\":\"ITEM\",\"qCom\":1.5,\"vUnCom\":10,\"ICMS\":{\"CST\":\"00\"}}],"
      "\"Total\":{\"vNF\":15.0},\"pag\":[{\"tPag\":\"01\",\"vPag\":15}]}",
      "[{\"Identificacao\":{\"nNF\":\"x\"}}]",
      "{\"Produtos\":[[],{},null,1]}",
      "{\"a\":\"\\u00e7\\ud800\"}",
  };
}
