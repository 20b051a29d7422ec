// boleto/bancos/ocorrencias_banco_test_support.h — the check of a bank's occurrence tables both
// ways, by layout: a return code read, the code written back for its value, and its description;
// the remittance instruction codes of both layouts; and a return file read from its lines.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "boleto/banco.h"
#include "boleto/boleto.h"

namespace orvo::boleto::teste {

struct TCasoOcorrencia {
  TOrvoLayoutRemessa layout;
  int codigo;
  TOrvoTipoOcorrencia tipo;
  const char* volta;
  const char* descricao;
};

inline void VerificarOcorrencias(TOrvoBoleto& boleto, std::initializer_list<TCasoOcorrencia> casos) {
  for (const TCasoOcorrencia& c : casos) {
    boleto.LayoutRemessa = c.layout;
    const std::string layout = c.layout == c240 ? " (240)" : " (400)";
    EXPECT_EQ(boleto.Banco().CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo << layout;
    EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCod(c.tipo), c.volta) << c.codigo << layout;
    EXPECT_EQ(boleto.Banco().TipoOcorrenciaToDescricao(c.tipo), c.descricao) << c.codigo << layout;
  }
}

// The text of each reason code given as the file carries it ("P5", "08", "AA"), for one value.
struct TCasoMotivo {
  TOrvoTipoOcorrencia tipo;
  const char* motivo;
  const char* texto;
};

inline void VerificarMotivos(TOrvoBancoClass& banco, std::initializer_list<TCasoMotivo> casos) {
  for (const TCasoMotivo& c : casos)
    EXPECT_EQ(banco.CodMotivoRejeicaoToDescricao(c.tipo, std::string(c.motivo)), c.texto) << c.motivo;
}

// The text of each reason code read as a number, for one value, under the layout given.
struct TCasoMotivoNumerico {
  TOrvoLayoutRemessa layout;
  TOrvoTipoOcorrencia tipo;
  int codigo;
  const char* texto;
};

inline void VerificarMotivosNumericos(TOrvoBoleto& boleto, std::initializer_list<TCasoMotivoNumerico> casos) {
  for (const TCasoMotivoNumerico& c : casos) {
    boleto.LayoutRemessa = c.layout;
    EXPECT_EQ(boleto.Banco().CodMotivoRejeicaoToDescricao(c.tipo, c.codigo), c.texto)
        << c.codigo << (c.layout == c240 ? " (240)" : " (400)");
  }
}

// Reads a return file of the lines given (each ended by CR LF), as the component reads a file.
inline void LerRetornoDasLinhas(TOrvoBoleto& boleto, const std::vector<std::string>& linhas) {
  std::string bytes;
  for (const std::string& l : linhas) bytes += l + "\r\n";
  boleto.LerRetorno(&bytes);
}

// The remittance instruction code of each value in CNAB 240 and in CNAB 400.
struct TCasoRemessa {
  TOrvoTipoOcorrencia tipo;
  const char* c240;
  const char* c400;
};

inline void VerificarCodigosRemessa(TOrvoBoleto& boleto, std::initializer_list<TCasoRemessa> casos) {
  for (const TCasoRemessa& c : casos) {
    boleto.LayoutRemessa = c240;
    EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCodRemessa(c.tipo), c.c240) << c.c240 << "/" << c.c400;
    boleto.LayoutRemessa = c400;
    EXPECT_EQ(boleto.Banco().TipoOcorrenciaToCodRemessa(c.tipo), c.c400) << c.c240 << "/" << c.c400;
  }
}

}  // namespace orvo::boleto::teste
