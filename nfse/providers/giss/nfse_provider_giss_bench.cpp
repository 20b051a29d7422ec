// An asynchronous batch of 50 Giss RPS carrying the federal and approximate taxes and the IBS/CBS
// group, from the notes to the text ready to travel: every RPS written and signed, the batch
// signed, checked against Giss's schemas with the tax-reform groups (compiled once and kept by the
// validation back end, as in the monitor) and escaped for "nfseDadosMsg". Compare with the plain
// ABRASF 2.0x batch of the layout's own benchmark.
//
// Finds the shared data through ORVO_SHARED_DATA or beside the build folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/giss/nfse_provider_giss.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "platform/rtl/date_time.h"

namespace {

namespace fs = std::filesystem;
using namespace orvo;
using namespace orvo::nfse;

fs::path PastaDeDadosGiss() {
  if (const char* env = std::getenv("ORVO_SHARED_DATA")) return env;
  for (fs::path p = fs::canonical("/proc/self/exe").parent_path(); p.has_relative_path(); p = p.parent_path())
    for (fs::path c : {p / "shared" / "data", p / ".." / "shared" / "data"})
      if (fs::is_directory(c)) return c;
  throw std::runtime_error("shared data not found: set ORVO_SHARED_DATA");
}

void PreencherRpsGiss(TNFSe& n, int numero) {
  n.IdentificacaoRps.Numero = std::to_string(numero);
  n.IdentificacaoRps.Serie = "A";
  n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
  n.DataEmissao = rtl::EncodeDateTime(2026, 12, 14, 10, 30, 0, 0);
  n.Competencia = rtl::EncodeDate(2026, 12, 1);
  TValores& v = n.Servico.Valores;
  v.ValorServicos = 1000;
  v.ValorIss = 20;
  v.Aliquota = 0.02;
  v.IssRetido = TnfseSituacaoTributaria::stNormal;
  v.tribFed.CST = TCST::cst01;
  v.tribFed.vBCPisCofins = 1000;
  v.tribFed.pAliqPis = 0.65;
  v.tribFed.pAliqCofins = 3;
  v.tribFed.vPis = 6.5;
  v.tribFed.vCofins = 30;
  v.totTrib.pTotTribFed = 4.5;
  v.totTrib.pTotTribMun = 2;
  n.IBSCBS.cIndOp = "100301";
  n.IBSCBS.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000;
  n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
  n.infNFSe.IBSCBS.cLocalidadeIncid = 3550308;
  n.Servico.ItemListaServico = "0107";
  n.Servico.Discriminacao = "Suporte tecnico;Dezembro";
  n.Servico.CodigoMunicipio = "3550308";
  n.Servico.ExigibilidadeISS = TnfseExigibilidadeISS::exiExigivel;
  n.Servico.MunicipioIncidencia = 3550308;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "06157250000116";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "11144477735";
  n.Tomador.RazaoSocial = "A & B Consultoria";
  n.OptanteSimplesNacional = TnfseSimNao::snNao;
  n.IncentivadorCultural = TnfseSimNao::snNao;
}

void BM_LoteGissDe50RpsComTributosAssinadoValidadoEscapado(benchmark::State& state) {
  const fs::path dados = PastaDeDadosGiss();
  // The test certificate is valid until 2028: the clock is pinned inside its validity.
  rtl::SetLocalClock([] { return rtl::EncodeDateTime(2026, 12, 14, 10, 0, 0, 0); });
  {
    TOrvoNFSeX componente;
    auto& c = componente.Configuracoes();
    c.Geral().SetVersao(TVersaoNFSe::ve204);
    c.Geral().Emitente.CNPJ = "06157250000116";
    c.Geral().Emitente.InscMun = "12345";
    c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
    c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
    c.Geral().MontarPathSchema = false;
    // Only the message is measured: no RPS file is saved.
    c.Arquivos().Salvar = false;
    c.Arquivos().SetPathSchemas((dados / "schemas" / "nfse-providers" / "Giss" / "alt-sped-nfse-giss").string() + "/");
    c.Certificados().SetSenha("minhasenha");
    c.Certificados().SetArquivoPFX(
        (dados / "signing-vectors/nfephp-testcert/cert_cnpj_06157250000116_senha_minhasenha.pfx").string());
    auto provedor = TOrvoNFSeXProvider::Criar<TOrvoNFSeProviderGiss204>(&componente);
    componente.DefinirProvider(provedor);
    for (int i = 1; i <= 50; ++i) PreencherRpsGiss(componente.NotasFiscais().New()->NFSe(), i);

    for (auto _ : state) {
      TNFSeEmiteResponse r;
      r.NumeroLote = "12";
      r.ModoEnvio = TmodoEnvio::meLoteAssincrono;
      r.MinRps = 1;
      r.MaxRps = 50;
      provedor->MontarPedidoEmissao(r);
      provedor->AssinarPedidoEmissao(r);
      provedor->ConferirSchema(r, TMetodo::tmRecepcionar);
      if (r.Erros.Count() > 0) state.SkipWithError(r.Erros[0]->Descricao.c_str());
      const std::string dadosMsg = EscaparMensagem(r.ArquivoEnvio);
      benchmark::DoNotOptimize(dadosMsg.data());
    }
  }
  rtl::SetLocalClock(nullptr);
}
BENCHMARK(BM_LoteGissDe50RpsComTributosAssinadoValidadoEscapado)->Unit(benchmark::kMillisecond);

}  // namespace
