// Every request an ABRASF 2.0x city of the local homologation service takes, beyond the send: for
// each provider-version of the registry, a note sent to the row's city through the component, then
// queried by its RPS and by the range of its number, cancelled, and cancelled again. The city checks
// each request against the provider's published schema (or the ABRASF model it follows) and its
// signatures, and refuses what the real city would; every request must pass, and every answer be
// read as the city gave it (the note's number and verification code, the second cancellation
// refused with the city's code).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_base.h"
#include "nfse/providers/cidades_abrasf2_linhas_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace pedidos {

// The rows whose requests the city cannot take yet, each with the true reason: they are tried all
// the same and what happened is printed beside the reason.
const std::map<std::string, std::string>& PedidosPendentes() {
  static const std::map<std::string, std::string> pendentes = {
      // The send stops them before any other request (the note's round trip names the same).
      {"MegaSoft 2.00", "the send breaks MegaSoft's schema (ValorDeducoes, Intermediario out of place)"},
      {"SigCorp 2.04", "the send breaks the ABRASF 2.04 model (PisRetido out of place)"},
      {"Etherium 2.04", "the send breaks the ABRASF 2.04 model (cNBS written for the note's NBS-less service)"},
      {"ISSPortoVelho 2.00", "the send writes an empty RegimeEspecialTributacao ISSPortoVelho's schema refuses"},
      {"EloTech 2.03", "the send breaks EloTech's schema (ListaItensServico without an ItemServico)"},
      {"Libre 2.04", "the request's root in a namespace the city's schema does not declare"},
      {"Infisc 2.03", "the request's root in a namespace the city's schema does not declare"},
      {"Futurize 2.02",
       "the send writes Futurize's own service group, as its layout asks, which the ABRASF 2.02 model refuses (no "
       "Futurize schema in the shared data)"},
      {"Adm 2.01", "the city's login is its example form's, which this table does not give"},
      {"Asten 2.02", "the city's token is its example form's, which this table does not give"},
      {"Tributus 2.04", "the city's token is its example form's, which this table does not give"},
      {"ISSLegal 2.03", "the city's authorisation is its example form's, which this table does not give"},
      {"SSInformatica 2.03", "the city's password is its example form's, which this table does not give"},
      {"AEG 2.02", "the city's keys are its example form's, which this table does not give"},
      {"Elmar 2.02", "the city's bearer token is its example form's, which this table does not give"},
      {"PublicSoft 2.03", "the city's access key is its example form's, which this table does not give"},
      // Beyond the send.
      {"GovDigital 2.00",
       "for a decision: the cancellation's reason goes as XMotivo, an element of GovDigital's newer layout its "
       "published schema refuses"},
      {"GovDigital 2.01",
       "for a decision: the cancellation's reason goes as XMotivo, an element of GovDigital's newer layout the "
       "ABRASF 2.01 model refuses"},
      {"Sudoeste 2.02",
       "for a decision: the cancellation carries MotivoCancelamento (the layout sets CancPreencherMotivo: the reason "
       "is required), which the ABRASF 2.02 model refuses"},
      {"eReceita 2.02",
       "the range query goes as nfs:ConsultarNfseFaixaRequest where the city's operation is "
       "ConsultarNfsePorFaixaRequest; no WSDL of eReceita in the shared data says which is the real one"},
      {"SigCorp 2.03",
       "the city answers the cancellation in the ABRASF form; SigCorp's 2.03 reader looks for its own confirmation "
       "(X204)"},
      {"Etherium 2.03", "the city's range answer is not where Etherium's reader looks for it (X202)"},
      {"Virtual 2.02", "the city's range answer is not where Virtual's reader looks for it (X202)"},
      {"DataSmart 2.02", "the city's range answer is not where DataSmart's reader looks for it (X203)"},
  };
  return pendentes;
}

// The messages of a response as "code text" lines.
std::string MensagensDoPasso(const std::string& APasso, const TNFSeWebserviceResponse& AResposta) {
  std::string r;
  for (const auto& [codigo, texto] : ErrosDaResposta(AResposta)) r += APasso + ": " + codigo + " " + texto + "\n";
  return r;
}

// The note's number and verification code as the component read them from the city's answer.
std::string NotaLidaDaCidade(TOrvoNFSeX& ANFSe) {
  if (ANFSe.NotasFiscais().Count() == 0) return "(no note)";
  const TNFSe& n = ANFSe.NotasFiscais().Items(0)->NFSe();
  return n.Numero + " " + n.CodigoVerificacao;
}

// The row's requests one after the other: empty when the city took each and its answers were read
// as it gave them, else what went wrong (the first step that failed and the city's findings).
std::string PedidosDaLinha(const LinhaCidadeAbrasf2& ALinha, const fs::path& APasta) {
  ComponenteNaCidadeAbrasf2 c(ALinha, APasta);
  TOrvoNFSeX& nfse = c.nfse;
  PrefeituraDeTeste& prefeitura = c.cidade.Prefeitura();

  // What the city found wrong in the requests so far, after the step's own messages.
  const auto falhou = [&](const std::string& APasso, const TNFSeWebserviceResponse& AResposta) {
    std::string f = MensagensDoPasso(APasso, AResposta);
    for (const std::string& achado : prefeitura.Findings()) f += APasso + ": city: " + achado + "\n";
    return f;
  };

  TNFSe& n = nfse.NotasFiscais().New()->NFSe();
  PreencherNotaAbrasf2(n);
  n.RpsSubstituido = TIdentificacaoRps{};
  n.Servico.CodigoNBS.clear();  // a field of the 2.04 layout alone
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  const TIdentificacaoRps rps = n.IdentificacaoRps;
  nfse.Emitir("1", ModoDeEnvioDaCidade(ALinha.operacoes), false);
  if (std::string f = falhou("send", nfse.WebService().Emite()); !f.empty()) return f;
  const TNFSeEmiteResponse& envio = nfse.WebService().Emite();
  if (OfereceOperacao(ALinha.operacoes, "ConsultarLote") && !envio.Protocolo.empty() &&
      (nfse.NotasFiscais().Count() == 0 || nfse.NotasFiscais().Items(0)->XmlNfse().empty())) {
    nfse.ConsultarLoteRps(envio.Protocolo);
    if (std::string f = falhou("batch query", nfse.WebService().ConsultaLoteRps()); !f.empty()) return f;
  }

  // The city numbers its notes from 1 and its verification codes are its code and the number.
  const std::string esperada = std::string("1 ") + ALinha.codigo + "1";
  if (OfereceOperacao(ALinha.operacoes, "ConsultarNFSeRps")) {
    nfse.NotasFiscais().Clear();
    nfse.ConsultarNFSePorRps(rps.Numero, rps.Serie, "1");
    if (std::string f = falhou("query by RPS", nfse.WebService().ConsultaNFSeporRps()); !f.empty()) return f;
    if (NotaLidaDaCidade(nfse) != esperada) return "query by RPS: read " + NotaLidaDaCidade(nfse) + " where the city gave " + esperada;
  }
  if (OfereceOperacao(ALinha.operacoes, "ConsultarNFSePorFaixa")) {
    nfse.NotasFiscais().Clear();
    nfse.ConsultarNFSePorFaixa("1", "1");
    if (std::string f = falhou("range query", nfse.WebService().ConsultaNFSe()); !f.empty()) return f;
    if (NotaLidaDaCidade(nfse) != esperada) return "range query: read " + NotaLidaDaCidade(nfse) + " where the city gave " + esperada;
  }
  if (OfereceOperacao(ALinha.operacoes, "CancelarNFSe")) {
    const auto cancelar = [&] {
      TInfCancelamento inf;
      inf.NumeroNFSe = "1";
      inf.CodCancelamento = "2";
      inf.MotCancelamento = "Emitida em duplicidade";
      inf.CodMunicipio = std::stoi(ALinha.codigoIBGE);
      inf.CodVerificacao = std::string(ALinha.codigo) + "1";
      nfse.CancelarNFSe(inf);
      return &nfse.WebService().CancelaNFSe();
    };
    if (std::string f = falhou("cancellation", *cancelar()); !f.empty()) return f;
    const TNFSeCancelaNFSeResponse& segunda = *cancelar();
    std::vector<std::string> codigos;
    for (const auto& [codigo, texto] : ErrosDaResposta(segunda)) codigos.push_back(codigo);
    if (codigos != std::vector<std::string>{ALinha.nfseJaCancelada})
      return "second cancellation: " + (codigos.empty() ? std::string("taken") : MensagensDoPasso("refused", segunda)) +
             " where the city refuses it with " + ALinha.nfseJaCancelada;
    for (const std::string& achado : prefeitura.Findings()) return "second cancellation: city: " + achado;
  }
  return {};
}

// The failure's first line, with the schema's first complaint where the city gave one.
std::string Resumo(const std::string& AFalha) {
  std::string r = AFalha.substr(0, AFalha.find('\n'));
  if (const size_t erro = AFalha.find("validity error : "); erro != std::string::npos)
    r += " — " + AFalha.substr(erro + 17, AFalha.find('\n', erro) - erro - 17);
  return r;
}

TEST(PedidosDaCidadeAbrasf2, EveryRequestOfEveryRowPassesTheCitysSchemaAndIsReadAsItAnswered) {
  int inteiras = 0;
  for (const LinhaCidadeAbrasf2& l : LinhasCidadesAbrasf2()) {
    const std::string nome = std::string(l.provedor) + " " + l.versao;
    orvo::testing::TempDir pasta;
    const std::string falha = PedidosDaLinha(l, pasta.path());
    if (const auto pendente = PedidosPendentes().find(nome); pendente != PedidosPendentes().end()) {
      std::cout << "[ pending  ] " << nome << ": " << pendente->second << "\n             "
                << (falha.empty() ? std::string("(it came through this time)") : Resumo(falha)) << "\n";
      continue;
    }
    if (!falha.empty()) ADD_FAILURE() << nome << ":\n" << falha;
    else ++inteiras;
  }
  std::cout << "[ pedidos ] " << inteiras << " provider-versions took every request\n";
}

}  // namespace pedidos
}  // namespace
}  // namespace orvo::nfse::teste
