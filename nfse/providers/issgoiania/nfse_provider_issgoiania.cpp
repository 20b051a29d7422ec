// nfse/providers/issgoiania/nfse_provider_issgoiania.cpp — ISSGoiania's settings, writer, reader,
// client, signature placement, replies and city file.
#include "nfse/providers/issgoiania/nfse_provider_issgoiania.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "dfe/xml/leitura_de_resposta.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_respostas.h"
#include "nfse/config/nfse_configuracoes.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_mensagens.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {
namespace {

using dfe::TOrvoXmlNode;

constexpr const char* kCodigoAlertaISSGoiania = "L000";

// The Body's content, the escaped answer decoded, its declaration and the blanks between tags out.
constexpr TPassoLimpeza kLimpezaISSGoiania[] = {
    {TTipoPassoLimpeza::ConteudoBody},
    {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::TirarPrologo},
    {TTipoPassoLimpeza::CompactarEspacos},
};

const TTabelaCliente& TabelaISSGoiania() {
  static const TOperacaoCliente linhas[] = {
      {TMetodo::tmGerar, "ws:GerarNfse", TLocalNameSpace::Elemento, "GerarNfse", "", "ws:ArquivoXML",
       TEmpacotamento::Escapado, {"GerarNfseResult", "GerarNfseResposta"}},
      {TMetodo::tmConsultarNFSePorRps, "ws:ConsultarNfseRps", TLocalNameSpace::Elemento, "ConsultarNfseRps", "",
       "ws:ArquivoXML", TEmpacotamento::Escapado, {"ConsultarNfseRpsResult", "ConsultarNfseRpsResposta"}},
  };
  static const TTabelaCliente tabela{linhas, kServicoISSGoiania, kLimpezaISSGoiania};
  return tabela;
}

// The text after the first ";" of APartir, and where the field ended (npos at the end of the line).
std::string_view CampoGoiania(std::string_view ALinha, size_t& APartir) {
  if (APartir == std::string_view::npos || APartir > ALinha.size()) {
    APartir = std::string_view::npos;
    return {};
  }
  const size_t fim = ALinha.find(';', APartir);
  const std::string_view campo = ALinha.substr(APartir, fim == std::string_view::npos ? fim : fim - APartir);
  APartir = fim == std::string_view::npos ? fim : fim + 1;
  return campo;
}

}  // namespace

// ---- City file ------------------------------------------------------------------------------------

std::vector<TCidadeISSGoiania> LerCidadesISSGoiania(std::string_view ATexto) {
  const std::string texto = rtl::InputToUtf8(ATexto);
  std::vector<TCidadeISSGoiania> cidades;
  size_t inicio = 0;
  while (inicio < texto.size()) {
    size_t fim = texto.find('\n', inicio);
    if (fim == std::string::npos) fim = texto.size();
    std::string_view linha(texto.data() + inicio, fim - inicio);
    inicio = fim + 1;
    if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
    if (rtl::TrimView(linha).empty()) continue;
    // A line with fewer than two ";" gives the fields it has; the rest stay empty.
    size_t p = 0;
    TCidadeISSGoiania c;
    c.Codigo = rtl::Trim(CampoGoiania(linha, p));
    c.Nome = rtl::Trim(CampoGoiania(linha, p));
    c.UF = rtl::Trim(p == std::string_view::npos ? std::string_view{} : linha.substr(p));
    cidades.push_back(std::move(c));
  }
  return cidades;
}

const TCidadeISSGoiania* CidadeISSGoiania(const std::vector<TCidadeISSGoiania>& ACidades,
                                          std::string_view ACodigoMunicipio) {
  if (ACodigoMunicipio.empty()) return nullptr;
  const std::string_view codigo = ACodigoMunicipio.substr(1);
  for (const TCidadeISSGoiania& c : ACidades)
    if (c.Codigo == codigo) return &c;
  return nullptr;
}

// ---- Writer ---------------------------------------------------------------------------------------

namespace {

void AjustarEscritaISSGoiania200(TNFSeW_ABRASFv2& w) {
  using enum TOrvoTipoCampo;
  w.FormatoEmissao = w.FormatoCompetencia = tcDatHor;
  w.NrOcorrCodTribMun_1 = 1;
  w.NrOcorrValorIss = w.NrOcorrDescCond = w.NrOcorrIssRetido = w.NrOcorrRespRetencao = w.NrOcorrItemListaServico =
      w.NrOcorrCodigoCNAE = w.NrOcorrExigibilidadeISS = w.NrOcorrMunIncid = w.NrOcorrCompetencia =
          w.NrOcorrOptanteSimplesNacional = w.NrOcorrIncentCultural = -1;
  w.GerarIDDeclaracao = false;
  w.GerarIDRps = true;
  w.FormaIdRps = {"rps"};
}

}  // namespace

// ---- Reader ---------------------------------------------------------------------------------------

namespace {

// The city's name (and a missing state) of the address AEndereco gives: the city file's line of its code.
template <TEndereco& (*AEndereco)(TNFSe&)>
void LerCidadeGoiania(TNFSeR_ABRASFv2& l, TNFSeR_ABRASFv2::TNode) {
  TEndereco& e = AEndereco(*l.NFSe);
  e.xMunicipio.clear();
  auto* provedor = dynamic_cast<TOrvoNFSeProviderISSGoiania200*>(&l.Owner());
  if (!provedor) return;
  if (const TCidadeISSGoiania* c = CidadeISSGoiania(provedor->Cidades(), e.CodigoMunicipio)) {
    e.xMunicipio = c->Nome;
    if (e.UF.empty()) e.UF = c->UF;
  }
}

void AjustarLeituraISSGoiania200(TNFSeR_ABRASFv2& ALeitor) {
  for (TNFSeR_ABRASFv2::TCampos* endereco : {&ALeitor.CamposEnderecoPrestador, &ALeitor.CamposEnderecoTomador})
    endereco->Renomear("Endereco", "Endereco");
  ALeitor.CamposEnderecoPrestador.TrocarLeitura("xMunicipio",
                                                &LerCidadeGoiania<&CampoDaNota<&TNFSe::Prestador, &TDadosPrestador::Endereco>>);
  ALeitor.CamposEnderecoTomador.TrocarLeitura("xMunicipio",
                                              &LerCidadeGoiania<&CampoDaNota<&TNFSe::Tomador, &TDadosTomador::Endereco>>);
  ALeitor.CamposEnderecoTomador.Remover("CodigoPais");
}

}  // namespace

// ---- Client ---------------------------------------------------------------------------------------

namespace {

// The operations' prefix "ws" declared on the envelope.
constexpr const char* kDeclaracaoISSGoiania = " xmlns:ws=\"http://nfse.goiania.go.gov.br/ws/\"";

void ConfigurarISSGoiania200(TOrvoNFSeProviderABRASFv2& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.QuebradeLinha = "\\s\\n";
  g.ModoEnvio = TmodoEnvio::meUnitario;
  g.ConsultaNFSe = false;
  TOrvoNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.ConsultarLote = s.ConsultarFaixaNfse = false;
  s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.CancelarNfse = s.SubstituirNfse = false;
  TConfigAssinar& a = p.ConfigAssinar();
  a.LoteGerarNFSe = true;
  a.IncluirURI = false;
  p.UsarNameSpaceUnico(kNameSpaceISSGoiania);
  p.UsarSchemaUnico("nfse_gyn_v02.xsd");
  p.ConfigSchemas().Validar = false;
}

}  // namespace

const TOrvoNFSeProviderISSGoiania200::TLinha kLinhaISSGoiania200{
    .Configurar = &ConfigurarISSGoiania200,
    .AjustarEscrita = &AjustarEscritaISSGoiania200,
    .AjustarLeitura = &AjustarLeituraISSGoiania200,
    .Cliente = &TabelaISSGoiania(),
    .Declaracao = kDeclaracaoISSGoiania,
};

std::string MoverAssinaturaParaRpsISSGoiania(const std::string& AEnvio) {
  constexpr std::string_view kFimAssinatura = "</Signature>";
  constexpr std::string_view kFimDeclaracao = "</InfDeclaracaoPrestacaoServico>";
  const size_t inicio = AEnvio.find("<Signature");
  const size_t fim = inicio == std::string::npos ? inicio : AEnvio.find(kFimAssinatura, inicio);
  if (fim == std::string::npos) return AEnvio;
  const std::string assinatura = AEnvio.substr(inicio, fim + kFimAssinatura.size() - inicio);
  std::string semAssinatura;
  for (size_t de = 0;;) {
    const size_t p = AEnvio.find(assinatura, de);
    semAssinatura.append(AEnvio, de, p == std::string::npos ? std::string::npos : p - de);
    if (p == std::string::npos) break;
    de = p + assinatura.size();
  }
  const size_t corte = semAssinatura.find(kFimDeclaracao);
  if (corte == std::string::npos) return AEnvio;
  return semAssinatura.substr(0, corte + kFimDeclaracao.size()) + assinatura + "</Rps></GerarNfseEnvio>";
}

void TOrvoNFSeProviderISSGoiania200::ConferirSchema(TNFSeWebserviceResponse& Response, TMetodo AMetodo) {
  if (AMetodo == TMetodo::tmGerar) Response.ArquivoEnvio = MoverAssinaturaParaRpsISSGoiania(Response.ArquivoEnvio);
  TOrvoNFSeProviderABRASFv2::ConferirSchema(Response, AMetodo);
}

bool TOrvoNFSeProviderISSGoiania200::CodigoIndicaAlerta(const std::string& ACodigo, const std::string& AMensagem,
                                                        const std::string& ACorrecao) {
  return ACodigo == kCodigoAlertaISSGoiania ||
         TOrvoNFSeProviderABRASFv2::CodigoIndicaAlerta(ACodigo, AMensagem, ACorrecao);
}

bool TOrvoNFSeProviderISSGoiania200::CodigoIndicaErro(const std::string& ACodigo, const std::string& AMensagem,
                                                      const std::string& ACorrecao) {
  return ACodigo != kCodigoAlertaISSGoiania &&
         TOrvoNFSeProviderABRASFv2::CodigoIndicaErro(ACodigo, AMensagem, ACorrecao);
}

const std::vector<TCidadeISSGoiania>& TOrvoNFSeProviderISSGoiania200::Cidades() {
  if (!FCidades) {
    const std::filesystem::path arquivo =
        ArquivoCidades.empty()
            ? std::filesystem::path(foundation::PastaComBarra(foundation::PastaDoPrograma()) + kArquivoCidadesISSGoiania)
            : std::filesystem::path(ArquivoCidades);
    std::ifstream entrada(arquivo, std::ios::binary);
    const std::string texto = entrada ? std::string(std::istreambuf_iterator<char>(entrada), {}) : std::string();
    FCidades = LerCidadesISSGoiania(texto);
  }
  return *FCidades;
}

void TOrvoNFSeProviderISSGoiania200::LerRespostaEmissao(TNFSeEmiteResponse& Response) {
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Data = dfe::resposta::DataHora(raiz, "DataRecebimento", FpFormatoDataRecebimento);
    Response.Protocolo = dfe::resposta::Texto(raiz, "Protocolo");
    const TmodoEnvio modo = Response.ModoEnvio;
    if (modo != TmodoEnvio::meLoteSincrono && modo != TmodoEnvio::meUnitario) return;

    TNotasFiscais& notas = Owner().NotasFiscais();
    for (const TOrvoXmlNode* comp : CompNfseDaEmissao(raiz, Response)) {
      const TOrvoXmlNode* infNfse = InfNfseDaEmissao(comp);
      if (!infNfse) return;
      TNfseRetornadaAbrasf nfse;
      nfse.NumeroNota = dfe::resposta::Texto(infNfse, "Numero");
      nfse.CodigoVerificacao = dfe::resposta::Texto(infNfse, "CodigoVerificacao");
      nfse.Data = dfe::resposta::DataHora(infNfse, "DataEmissao", FpFormatoDataEmissao);
      // The city returns the note without its declaration: the RPS identification when it came,
      // else the one note a unit send carries.
      const TOrvoXmlNode* declaracao = dfe::resposta::Filho(infNfse, "DeclaracaoPrestacaoServico");
      const TOrvoXmlNode* inf = dfe::resposta::Filho(declaracao, "InfDeclaracaoPrestacaoServico");
      const TOrvoXmlNode* identificacao =
          dfe::resposta::Filho(inf ? dfe::resposta::Filho(inf, "Rps") : declaracao, "IdentificacaoRps");
      nfse.NumeroRps = dfe::resposta::Texto(identificacao, "Numero");
      nfse.SerieRps = dfe::resposta::Texto(identificacao, "Serie");
      if (nfse.NumeroRps.empty() && notas.Count() == 1 && !notas.FindByNFSe(nfse.NumeroNota))
        nfse.NumeroRps = notas.Items(0)->NFSe().IdentificacaoRps.Numero;
      Response.Data = nfse.Data;
      GuardarNfseRetornadaAbrasf(*this, notas, nfse, comp, Response);
    }
    Response.Sucesso = Response.Erros.Count() == 0;
  });
}

void TOrvoNFSeProviderISSGoiania200::LerRespostaConsultaNFSePorRps(TNFSeConsultaNFSeporRpsResponse& Response) {
  LerRespostaAbrasf(Response, [&](const TOrvoXmlNode* raiz) {
    LerListaMensagens(raiz, Response, "ListaMensagemRetorno", "MensagemRetorno");
    Response.Sucesso = Response.Erros.Count() == 0;
    const TOrvoXmlNode* comp = dfe::resposta::Filho(raiz, "CompNfse");
    const TOrvoXmlNode* infNfse = dfe::resposta::Filho(NfseDoCompNfse(comp), "InfNfse");
    if (!comp) {
      AdicionarErroAbrasf(Response, Cod203, Desc203);
      return;
    }
    if (const TOrvoXmlNode* confirmacao =
            dfe::resposta::Filho(dfe::resposta::Filho(comp, "NfseCancelamento"), "Confirmacao")) {
      Response.DataCanc = dfe::resposta::DataHora(confirmacao, "DataHora", FpFormatoDataHora);
      Response.DescSituacao = "Nota Cancelada";
    }
    if (!infNfse) {
      AdicionarErroAbrasf(Response, Cod203, Desc203);
      return;
    }
    Response.NumeroNota = dfe::resposta::Texto(infNfse, "Numero");
    Response.CodigoVerificacao = dfe::resposta::Texto(infNfse, "CodigoVerificacao");
    Response.Data = dfe::resposta::DataHora(infNfse, "DataEmissao", FpFormatoDataEmissao);

    TNotasFiscais& notas = Owner().NotasFiscais();
    TNotaFiscal* nota = notas.FindByNFSe(Response.NumeroNota);
    if (!nota) {
      const TOrvoXmlNode* identificacao = dfe::resposta::Filho(
          dfe::resposta::Filho(dfe::resposta::Filho(dfe::resposta::Filho(infNfse, "DeclaracaoPrestacaoServico"),
                                                    "InfDeclaracaoPrestacaoServico"),
                               "Rps"),
          "IdentificacaoRps");
      const std::string rps = dfe::resposta::Texto(identificacao, "Numero");
      if (!rps.empty()) nota = notas.FindByRps(rps);
    }
    nota = GuardarXmlNfse(nota, XmlDoNoComNameSpaces(comp));
    GravarArquivoNfse(*nota);
  });
}

}  // namespace orvo::nfse
