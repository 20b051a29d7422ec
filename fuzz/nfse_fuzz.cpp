// The NFS-e readers on any bytes a municipality's service or a point-of-sale program may hand
// over: a provider's reader of each reply (the national API's JSON and XML, the
// ABRASF providers' XML), and the monitor's NFS-e INI form read into a note whose DPS is then
// written. The first byte picks the reader, the second the provider, the third the reply kind.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/alvo_fuzz.h"
#include "monitor/nfse/ini_nfse.h"
#include "nfse/model/nfse_respostas.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_base.h"
#include "nfse/providers/registro/nfse_registro_provedores.h"

namespace {

using namespace orvo::nfse;

// The factories of the provider classes the program builds, one per class.
const std::vector<TCriarProvedorNFSe>& Provedores() {
  static const std::vector<TCriarProvedorNFSe> fabricas = [] {
    RegistrarProvedoresNFSe();
    std::vector<TCriarProvedorNFSe> lista;
    for (const TProvedorVersaoNFSe& pv : ProvedoresVersoesNFSe())
      if (pv.Criar) lista.push_back(pv.Criar);
    return lista;
  }();
  return fabricas;
}

// The reply read by the provider's reader of that kind, as the web service hands it over.
template <class TResposta, class TLer>
void Ler(const std::string& texto, TLer ler) {
  TResposta resposta;
  resposta.ArquivoRetorno = texto;
  ler(resposta);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || Provedores().empty()) return 0;
  const std::string texto(reinterpret_cast<const char*>(data) + 3, size - 3);
  try {
    TOrvoNFSeX nfse;
    const TCriarProvedorNFSe criar = Provedores()[data[1] % Provedores().size()];
    const auto provedor = std::dynamic_pointer_cast<TOrvoNFSeXProvider>(criar(nfse));
    if (!provedor) return 0;
    nfse.DefinirProvider(provedor);
    if (data[0] & 1) {
      // Always form text, never a file name: a line break comes first.
      orvo::monitor::LerIniNFSeX(nfse, "\r\n" + texto, "1", (data[2] & 1) != 0);
      if (nfse.NotasFiscais().Count() > 0) nfse.NotasFiscais().Items(0)->GerarXML();
      return 0;
    }
    TOrvoNFSeXProvider& p = *provedor;
    switch (data[2] % 6) {
      case 0: Ler<TNFSeEmiteResponse>(texto, [&](auto& r) { p.LerRespostaEmissao(r); }); break;
      case 1: Ler<TNFSeConsultaSituacaoResponse>(texto, [&](auto& r) { p.LerRespostaConsultaSituacao(r); }); break;
      case 2: Ler<TNFSeConsultaLoteRpsResponse>(texto, [&](auto& r) { p.LerRespostaConsultaLoteRps(r); }); break;
      case 3: Ler<TNFSeConsultaNFSeporRpsResponse>(texto, [&](auto& r) { p.LerRespostaConsultaNFSePorRps(r); }); break;
      case 4: Ler<TNFSeConsultaNFSeResponse>(texto, [&](auto& r) { p.LerRespostaConsultaNFSe(r); }); break;
      default: Ler<TNFSeCancelaNFSeResponse>(texto, [&](auto& r) { p.LerRespostaCancelaNFSe(r); }); break;
    }
  } catch (const std::exception&) {
    // A reply or form that cannot be read is refused with the reader's message.
  }
  return 0;
}

std::vector<std::string> SementesDoAlvo() {
  const std::string nacional_json =
      "{\"tipoAmbiente\":2,\"versaoAplicativo\":\"1.0\",\"dataHoraProcessamento\":\"2026-01-02T10:00:00-03:00\","
      "\"idDps\":\"DPS355030821122233300018100001000000000000321\",\"chaveAcesso\":"
      "\"35503082211222333000181000000000000126010000000001\",\"nfseXmlGZipB64\":\"H4sIAAAAAAAAA7OxLwAAAP//AwBPjLdNAAAAAA==\"}";
  const std::string erros_json =
      "{\"tipoAmbiente\":2,\"erros\":[{\"Codigo\":\"E0001\",\"Descricao\":\"DPS inválida\",\"Complemento\":\"x\"}]}";
  const std::string abrasf =
      "<EnviarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><NumeroLote>1</NumeroLote><DataRecebimento>"
      "2026-01-02T10:00:00</DataRecebimento><Protocolo>123456</Protocolo></EnviarLoteRpsResposta>";
  const std::string abrasf_erro =
      "<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS já informado</Mensagem><Correcao>"
      "</Correcao></MensagemRetorno></ListaMensagemRetorno>";
  const std::string formulario =
      "[ide]\r\nNumero=321\r\nSerie=1\r\nSimplesNacional=2\r\n[pre]\r\nCnpj=11222333000181\r\nIM=12345\r\nRazao=Loja\r\n"
      "CodMun=3550308\r\nUF=SP\r\n[tom]\r\nCnpjCpf=12345678909\r\nRazao=Maria\r\nCodMun=3550308\r\n[ser]\r\n"
      "Discriminacao=Desenvolvimento\r\nItemListaServico=010101\r\nCodTribMun=001\r\nCodNBS=115021000\r\n"
      "CodMun=3550308\r\nBaseCalculo=1000\r\nValorServicos=1000\r\nAliquota=2\r\n";
  std::vector<std::string> sementes;
  for (char provedor = 0; provedor < 2; ++provedor) {
    for (char tipo = 0; tipo < 6; ++tipo) {
      sementes.push_back(std::string{'\0', provedor, tipo} + nacional_json);
      sementes.push_back(std::string{'\0', provedor, tipo} + erros_json);
      sementes.push_back(std::string{'\0', provedor, tipo} + abrasf);
      sementes.push_back(std::string{'\0', provedor, tipo} + abrasf_erro);
    }
    sementes.push_back(std::string{'\1', provedor, '\0'} + formulario);
    sementes.push_back(std::string{'\1', provedor, '\1'} + formulario);
  }
  return sementes;
}
