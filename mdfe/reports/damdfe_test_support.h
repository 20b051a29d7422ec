// mdfe/reports/damdfe_test_support.h — what the tests of the MDF-e printed forms share: MDF-e of
// each mode with their key, protocol and QR code; events written by the event message with the
// authority's reply read back; the texts a laid-out page shows, by element; a pinned clock.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dfe/dfe_util.h"
#include "foundation/util_strings.h"
#include "mdfe/messages/mdfe_env_evento.h"
#include "mdfe/messages/mdfe_evento_test_support.h"
#include "mdfe/model/mdfe_classes.h"
#include "mdfe/xml/mdfe_xml_test_documentos.h"
#include "platform/report/document.h"
#include "platform/report/elements.h"
#include "platform/report/report_test_support.h"
#include "platform/rtl/date_time.h"

namespace orvo::mdfe::teste_damdfe {

// The printing date on the forms, pinned for the test's life.
struct RelogioFixo {
  rtl::TLocalClock anterior = rtl::SetLocalClock([] { return rtl::EncodeDateTime(2024, 6, 1, 9, 8, 7, 0); });
  ~RelogioFixo() { rtl::SetLocalClock(anterior); }
};

inline constexpr const char* kQRCode =
    "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=41211022545265000108580260000004081908511405&tpAmb=2";

// The key of the test company's MDF-e of that series (issued in Paraná).
inline std::string Chave(int serie = 1) { return teste::Chave(serie); }

// An authorised MDF-e of the series, built by `preencher` (a mode of mdfe_xml_test_documentos.h):
// its key, number, protocol and QR code.
template <class Preencher>
TMDFe Autorizado(Preencher preencher, int serie = 1) {
  TMDFe m;
  preencher(m);
  m.Ide.serie = serie;
  m.Ide.nMDF = 123;
  m.infMDFe.Id = "MDFe" + Chave(serie);
  m.infMDFeSupl.qrCodMDFe = kQRCode;
  m.procMDFe.cStat = 100;
  m.procMDFe.xMotivo = "Autorizado o uso do MDF-e";
  m.procMDFe.nProt = "941210000123456";
  m.procMDFe.dhRecbto = rtl::EncodeDateTime(2021, 10, 9, 13, 45, 0, 0);
  m.infAdic.infCpl = "ENTREGA EM HORARIO COMERCIAL";
  return m;
}
inline TMDFe RodoviarioAutorizado(int serie = 1) { return Autorizado(testes::PreencherRodoviarioCompleto, serie); }

// The processed event of the type, for the MDF-e of `chave`: the event message written by the
// event message class and the authority's reply (`cStat` 135, registered), as the event store
// keeps it.
inline std::string ProcEventoDe(TOrvoTipoEvento tipo, const std::string& chave, int nSeqEvento = 1) {
  TEventoMDFe msg;
  msg.Versao = "3.00";
  TInfEventoCollectionItem* item = msg.Evento.New();
  teste::PreencherEvento(item->InfEvento, tipo);
  item->InfEvento.chMDFe = chave;
  item->InfEvento.nSeqEvento = nSeqEvento;
  msg.GerarXml();
  teste::Resposta resposta;
  resposta.tpEvento = "110112";
  resposta.nSeqEvento = nSeqEvento;
  const std::string ret = foundation::SubstituirTextoRapido(
      teste::RetEvento(teste::InfEventoDaResposta(resposta)), teste::Chave(), chave);
  return teste::ProcEvento(msg.XmlEnvio, ret);
}

// The texts the page (from 0) shows of the element of that name, one a line, in drawing order;
// empty when the page shows none.
inline std::string TextoDe(const report::Document& documento, int pagina, const std::string& elemento) {
  std::string texto;
  for (const report::TextRun& t : documento.TextRuns(pagina))
    if (t.Element == elemento) texto += (texto.empty() ? "" : "\n") + t.Text;
  return texto;
}
inline bool Mostra(const report::Document& documento, int pagina, const std::string& elemento) {
  for (const report::TextRun& t : documento.TextRuns(pagina))
    if (t.Element == elemento) return true;
  return false;
}

// The lines of a text.
inline std::vector<std::string> Linhas(const std::string& texto) {
  std::vector<std::string> linhas;
  size_t inicio = 0;
  while (inicio <= texto.size()) {
    size_t fim = texto.find('\n', inicio);
    if (fim == std::string::npos) fim = texto.size();
    linhas.push_back(texto.substr(inicio, fim - inicio));
    inicio = fim + 1;
  }
  return linhas;
}

}  // namespace orvo::mdfe::teste_damdfe
