#include "monitor/nfe/registro_nfe.h"

#include "monitor/core/comandos_arquivo.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfe/monitor_nfe.h"
#include "nfe/config/nfe_configuracoes.h"
#include "platform/rtl/date_time.h"

namespace orvo::monitor {

namespace {

using orvo::rtl::Variant;

// The rows of one number: the conditions every register statement but the insert shares. The
// series is bound as text, as it is stored: the column's numeric affinity makes "1" match a
// series stored as 1 and keeps a series that is no number as the text it is.
constexpr const char* kCondicaoDoNumero =
    " WHERE MOD = ? AND SERIE = ? AND NNF = ? AND DEST_CNPJ = ? AND REFER = 'ENVIO'";

std::vector<Variant> ValoresDoNumero(const std::string& cnpj, const std::string& serie, int64_t numero,
                                     int modelo) {
  return {Variant(static_cast<int64_t>(modelo)), serie, Variant(numero), cnpj};
}

// The shell's connection for one statement. It stays open for the next command (opening the
// file, its log and its tables again each time cost more than the statement); a statement
// that fails closes it, so the next one starts from a fresh connection.
template <class Operacao>
auto ComBanco(TfrmOrvoNfeMonitor& monitor, Operacao&& operacao) {
  try {
    return operacao(monitor.AbrirBD());
  } catch (...) {
    monitor.ConexaoDB.Fechar();
    throw;
  }
}

}  // namespace

void RegistrarNFeEmEnvio(TfrmOrvoNfeMonitor& monitor, const std::string& cnpj, const std::string& serie,
                         int64_t numero, int modelo, const std::string& id) {
  // Durable before the document leaves: with the command's files, flushed before the send.
  ComBanco(monitor, [&](TConexaoDB& bd) {
    return bd.ExecutarComAsDescargasDoComando(
        "INSERT INTO NFE (DEST_CNPJ, SERIE, NNF, MOD, CHNFE, REFER) VALUES (?, ?, ?, ?, ?, 'ENVIO')",
                       {cnpj, serie, Variant(numero), Variant(static_cast<int64_t>(modelo)), id});
  });
}

void ExcluirNFeEmEnvio(TfrmOrvoNfeMonitor& monitor, const std::string& cnpj, const std::string& serie,
                       int64_t numero, int modelo) {
  ComBanco(monitor, [&](TConexaoDB& bd) {
    return bd.Executar(std::string("DELETE FROM NFE") + kCondicaoDoNumero,
                       ValoresDoNumero(cnpj, serie, numero, modelo));
  });
}

void ExcluirNFeEmEnvioPorChave(TfrmOrvoNfeMonitor& monitor, const std::string& cnpj, const std::string& serie,
                               int64_t numero, const std::string& id, int modelo) {
  std::vector<Variant> valores = ValoresDoNumero(cnpj, serie, numero, modelo);
  valores.emplace_back(id);
  ComBanco(monitor, [&](TConexaoDB& bd) {
    return bd.Executar(std::string("DELETE FROM NFE") + kCondicaoDoNumero + " AND CHNFE = ?", valores);
  });
}

std::string ConsultarChaveEmEnvio(TfrmOrvoNfeMonitor& monitor, const std::string& cnpj, const std::string& serie,
                                  int64_t numero, int modelo) {
  const std::vector<TLinhaBD> linhas = ComBanco(monitor, [&](TConexaoDB& bd) {
    return bd.Consultar(std::string("SELECT CHNFE FROM NFE") + kCondicaoDoNumero,
                        ValoresDoNumero(cnpj, serie, numero, modelo));
  });
  return linhas.empty() ? std::string() : orvo::rtl::VarToStr(linhas.front().front());
}

void GravarNFeContingencia(TfrmOrvoNfeMonitor& monitor, const std::string& chave, const std::string& arquivo_assinado) {
  const orvo::rtl::TDateTime agora = orvo::rtl::Now();
  std::string xml;
  if (ParteNFe(monitor).ConfiguracoesNFe().Geral().Salvar)
    xml = PastaDoPrograma() + "NFs/" + orvo::rtl::FormatDateTime("yyyymm", agora) + "/NFe/" + chave + "-nfe.xml";
  if (!arquivo_assinado.empty() && (xml.empty() || !ArquivoExiste(xml))) xml = arquivo_assinado;
  ComBanco(monitor, [&](TConexaoDB&) { return monitor.IncluirNFeContingencia(chave, xml, agora); });
}

}  // namespace orvo::monitor
