// nfse/providers/issdsf/nfse_w_issdsf.cpp — the ISSDSF RPS document and its digest.
#include "nfse/providers/issdsf/nfse_w_issdsf.h"

#include <openssl/evp.h>

#include <stdexcept>
#include <string_view>

#include "foundation/util_strings.h"
#include "nfse/codes/nfse_codigo_tom.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

constexpr int kMaximoOcorrenciasISSDSF = 10;
constexpr std::string_view kAlertaOcorrenciasISSDSF = "Número de ocorrências maior que o máximo permitido - Máximo ";

// The lower-case hexadecimal SHA-1 of the bytes.
std::string Sha1HexaMinusculoISSDSF(const std::string& ABytes) {
  unsigned char resumo[EVP_MAX_MD_SIZE];
  unsigned int tamanho = 0;
  if (EVP_Digest(ABytes.data(), ABytes.size(), resumo, &tamanho, EVP_sha1(), nullptr) != 1)
    throw std::runtime_error("SHA-1 indisponível");
  static constexpr char kHexa[] = "0123456789abcdef";
  std::string hexa;
  for (unsigned int i = 0; i < tamanho; ++i) {
    hexa += kHexa[resumo[i] >> 4];
    hexa += kHexa[resumo[i] & 0x0F];
  }
  return hexa;
}

// Area code and number of a telephone: 11 digits give an area code of 3, 10 one of 2, any other
// count none; the number is the last 8 digits.
struct TelefoneISSDSF {
  std::string DDD, Numero;
};
TelefoneISSDSF DividirTelefoneISSDSF(const std::string& ATelefone) {
  const std::string digitos = foundation::FiltrarDigitos(ATelefone);
  TelefoneISSDSF t;
  if (digitos.size() == 11) t.DDD = digitos.substr(0, 3);
  else if (digitos.size() == 10) t.DDD = digitos.substr(0, 2);
  t.Numero = foundation::UltimosCaracteres(digitos, 8);
  return t;
}

// The TOM code of an IBGE code written as text (0 when it is not a number).
std::string CodigoTomISSDSF(const std::string& ACodigoIbge) {
  const std::string t = rtl::Trim(ACodigoIbge);
  int32_t codigo = 0;
  if (!t.empty() && t.size() <= 9 && t.find_first_not_of("0123456789") == std::string::npos) codigo = std::stoi(t);
  return CodigoIBGEParaTOMNFSeX(codigo);
}

}  // namespace

std::string ValorDoTextoRpsISSDSF(double AValor) {
  return foundation::PreencherComZeros(foundation::FiltrarDigitos(rtl::FormatFloatDecimals(AValor, 2, ".")), 15);
}

std::string TextoDoResumoRpsISSDSF(const TNFSe& ANFSe, IOrvoNFSeXProvider& AProvedor) {
  const TValores& v = ANFSe.Servico.Valores;
  std::string retencao;
  if (v.IssRetido == TnfseSituacaoTributaria::stNormal) retencao = "N";
  else if (v.IssRetido == TnfseSituacaoTributaria::stRetencao) retencao = "S";
  const std::string cnae = foundation::PreencherComZeros(
      foundation::FiltrarDigitos(foundation::CompletarADireita(ANFSe.Servico.CodigoCnae, 9, U'0')), 10);
  return foundation::PreencherComZeros(ANFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal, 11) +
         foundation::CompletarADireita(ANFSe.IdentificacaoRps.Serie, 5) +
         foundation::PreencherComZeros(ANFSe.IdentificacaoRps.Numero, 12) +
         rtl::FormatDateTime("yyyymmdd", ANFSe.DataEmissaoRps) + AProvedor.TributacaoToStr(ANFSe.Servico.Tributacao) +
         " " + (ANFSe.StatusRps == TStatusRPS::srCancelado ? "C" : "N") + retencao +
         ValorDoTextoRpsISSDSF(v.ValorServicos - v.ValorDeducoes) + ValorDoTextoRpsISSDSF(v.ValorDeducoes) + cnae +
         foundation::PreencherComZeros(foundation::FiltrarDigitos(ANFSe.Tomador.IdentificacaoTomador.CpfCnpj), 14);
}

std::string TNFSeW_ISSDSF::TextoTipoDeducao(TTipoDeducao ATipo) { return Owner().TipoDeducaoToStr(ATipo); }

bool TNFSeW_ISSDSF::GravaCodigoServico() const { return VersaoNFSe == TVersaoNFSe::ve101; }

bool TNFSeW_ISSDSF::GerarXml() {
  AjustarOpcoes();
  Opcoes().SuprimirDecimais = true;
  Opcoes().DecimalChar = U'.';
  ListaDeAlertas.Clear();
  Document().Clear();
  TNFSe& n = *NFSe;
  n.InfID.ID = "Rps_" + n.IdentificacaoRps.Numero;
  TNode raiz = NovoElemento("RPS");
  const std::string& identificador = Owner().ConfigGeral().Identificador;
  if (!identificador.empty()) raiz->SetAttribute(identificador, n.InfID.ID);
  dfe::TOrvoXmlNode* rps = raiz.get();
  Document().SetRoot(std::move(raiz));

  FPSituacao = n.StatusRps == TStatusRPS::srCancelado ? "C" : "N";
  const TValores& v = n.Servico.Valores;
  const auto campo = [&](TOrvoTipoCampo tipo, const char* tag, int16_t min, int16_t max, int16_t ocorrencia,
                         const rtl::Variant& valor) {
    rps->AppendChild(GerarCampo(tipo, "#1", tag, min, max, ocorrencia, valor, ""));
  };
  const std::string texto = TextoDoResumoRpsISSDSF(n, Owner());
  campo(tcStr, "Assinatura", 1, 2000, 1, Sha1HexaMinusculoISSDSF(rtl::Utf8ToCp1252(texto)));
  campo(tcStr, "InscricaoMunicipalPrestador", 1, 11, 1, n.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
  campo(tcStr, "RazaoSocialPrestador", 1, 120, 1, n.Prestador.RazaoSocial);
  campo(tcStr, "TipoRPS", 1, 3, 1, "RPS");
  campo(tcStr, "SerieRPS", 1, 2, 1, n.IdentificacaoRps.Serie.empty() ? "NF" : n.IdentificacaoRps.Serie);
  campo(tcStr, "NumeroRPS", 1, 12, 1, n.IdentificacaoRps.Numero);
  campo(tcDatHor, "DataEmissaoRPS", 1, 21, 1, rtl::VarFromDateTime(n.DataEmissaoRps));
  campo(tcStr, "SituacaoRPS", 1, 1, 1, FPSituacao);
  if (!n.RpsSubstituido.Numero.empty()) {
    // The city's schema takes the replaced RPS's number before the replaced NFS-e's.
    campo(tcStr, "SerieRPSSubstituido", 0, 2, 1, n.RpsSubstituido.Serie.empty() ? "NF" : n.RpsSubstituido.Serie);
    campo(tcStr, "NumeroRPSSubstituido", 0, 12, 1, n.RpsSubstituido.Numero);
    campo(tcStr, "NumeroNFSeSubstituida", 0, 12, 1, n.RpsSubstituido.Numero);
  }
  campo(tcStr, "SeriePrestacao", 1, 2, 1, n.SeriePrestacao.empty() ? "99" : n.SeriePrestacao);
  const TDadosTomador& t = n.Tomador;
  campo(tcStr, "InscricaoMunicipalTomador", 1, 11, 1, t.IdentificacaoTomador.InscricaoMunicipal);
  campo(tcStr, "CPFCNPJTomador", 1, 14, 1, foundation::FiltrarDigitos(t.IdentificacaoTomador.CpfCnpj));
  campo(tcStr, "RazaoSocialTomador", 1, 120, 1, t.RazaoSocial);
  campo(tcStr, "DocTomadorEstrangeiro", 0, 20, 0, t.IdentificacaoTomador.DocEstrangeiro);
  campo(tcStr, "TipoLogradouroTomador", 0, 10, 1, t.Endereco.TipoLogradouro);
  campo(tcStr, "LogradouroTomador", 1, 50, 1, t.Endereco.Endereco);
  campo(tcStr, "NumeroEnderecoTomador", 1, 9, 1, t.Endereco.Numero);
  campo(tcStr, "ComplementoEnderecoTomador", 1, 30, 0, t.Endereco.Complemento);
  campo(tcStr, "TipoBairroTomador", 0, 10, 1, t.Endereco.TipoBairro);
  campo(tcStr, "BairroTomador", 1, 50, 1, t.Endereco.Bairro);
  campo(tcStr, "CidadeTomador", 1, 10, 0, CodigoTomISSDSF(t.Endereco.CodigoMunicipio));
  campo(tcStr, "CidadeTomadorDescricao", 1, 50, 1, t.Endereco.xMunicipio);
  campo(tcStr, "CEPTomador", 1, 8, 1, foundation::FiltrarDigitos(t.Endereco.CEP));
  campo(tcStr, "EmailTomador", 1, 60, 1, t.Contato.Email);
  campo(tcStr, "InscricaoMunicipalObra", 1, 11, 0, n.ConstrucaoCivil.Endereco.CodigoMunicipio);
  campo(tcStr, "ServicoObra", 1, 2, 0, n.ConstrucaoCivil.CodigoObra);
  campo(tcStr, "CodigoAtividade", 1, 9, 1, foundation::CompletarADireita(n.Servico.CodigoCnae, 9, U'0'));
  if (GravaCodigoServico())
    campo(tcStr, "CodigoServico", 4, 5, 0, foundation::FiltrarDigitos(n.Servico.ItemListaServico));
  campo(tcDe4, "AliquotaAtividade", 1, 11, 1, v.Aliquota);
  if (v.IssRetido == TnfseSituacaoTributaria::stNormal) FPTipoRecolhimento = "A";
  else if (v.IssRetido == TnfseSituacaoTributaria::stRetencao) FPTipoRecolhimento = "R";
  else FPTipoRecolhimento.clear();
  campo(tcStr, "TipoRecolhimento", 1, 1, 1, FPTipoRecolhimento);
  campo(tcStr, "MunicipioPrestacao", 1, 10, 1, CodigoTomISSDSF(n.Servico.CodigoMunicipio));
  campo(tcStr, "MunicipioPrestacaoDescricao", 1, 30, 1, n.Prestador.Endereco.xMunicipio);
  campo(tcStr, "Operacao", 1, 1, 1, OperacaoParaStr(n.Servico.Operacao));
  campo(tcStr, "Tributacao", 1, 1, 1, Owner().TributacaoToStr(n.Servico.Tributacao));
  campo(tcDe2, "ValorPIS", 1, 15, 1, v.ValorPis);
  campo(tcDe2, "ValorCOFINS", 1, 15, 1, v.ValorCofins);
  campo(tcDe2, "ValorINSS", 1, 15, 1, v.ValorInss);
  campo(tcDe2, "ValorIR", 1, 15, 1, v.ValorIr);
  campo(tcDe2, "ValorCSLL", 1, 15, 1, v.ValorCsll);
  campo(tcDe4, "AliquotaPIS", 1, 6, 1, v.AliquotaPis);
  campo(tcDe4, "AliquotaCOFINS", 1, 6, 1, v.AliquotaCofins);
  campo(tcDe4, "AliquotaINSS", 1, 6, 1, v.AliquotaInss);
  campo(tcDe4, "AliquotaIR", 1, 6, 1, v.AliquotaIr);
  campo(tcDe4, "AliquotaCSLL", 1, 6, 1, v.AliquotaCsll);
  campo(tcStr, "DescricaoRPS", 1, 1500, 1, n.OutrasInformacoes);
  const TelefoneISSDSF prestador = DividirTelefoneISSDSF(n.Prestador.Contato.Telefone);
  const TelefoneISSDSF tomador = DividirTelefoneISSDSF(t.Contato.Telefone);
  campo(tcStr, "DDDPrestador", 0, 3, 1, prestador.DDD);
  campo(tcStr, "TelefonePrestador", 0, 8, 1, prestador.Numero);
  campo(tcStr, "DDDTomador", 0, 3, 1, tomador.DDD);
  campo(tcStr, "TelefoneTomador", 0, 8, 1, tomador.Numero);
  if (n.StatusRps == TStatusRPS::srCancelado) campo(tcStr, "MotCancelamento", 1, 80, 1, n.MotivoCancelamento);
  else campo(tcStr, "MotCancelamento", 0, 80, 0, n.MotivoCancelamento);
  campo(tcStr, "CPFCNPJIntermediario", 0, 14, 0, foundation::FiltrarDigitos(n.Intermediario.Identificacao.CpfCnpj));
  if (n.Servico.Deducao.Count() > 0) rps->AppendChild(GravarDeducoes());
  if (n.Servico.ItemServico.Count() > 0) rps->AppendChild(GravarItens());
  return true;
}

TNFSeWClass::TNode TNFSeW_ISSDSF::GravarDeducao(const TDeducaoCollectionItem& ADeducao) {
  TNode no = NovoElemento("Deducao");
  no->AppendChild(GerarCampo(tcStr, "#1", "DeducaoPor", 1, 20, 1, Owner().DeducaoPorToStr(ADeducao.DeducaoPor), ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "TipoDeducao", 0, 30, 1, TextoTipoDeducao(ADeducao.TipoDeducao), ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "CPFCNPJReferencia", 0, 14, 0,
                             foundation::FiltrarDigitos(ADeducao.CpfCnpjReferencia), ""));
  no->AppendChild(GerarCampo(tcStr, "#1", "NumeroNFReferencia", 0, 10, 0, ADeducao.NumeroNFReferencia, ""));
  no->AppendChild(GerarCampo(tcDe2, "#1", "ValorTotalReferencia", 0, 18, 0, ADeducao.ValorTotalReferencia, ""));
  no->AppendChild(GerarCampo(tcDe2, "#1", "PercentualDeduzir", 0, 18, 1, ADeducao.PercentualDeduzir, ""));
  no->AppendChild(GerarCampo(tcDe2, "#1", "ValorDeduzir", 0, 18, 1, ADeducao.ValorDeduzir, ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_ISSDSF::GravarDeducoes() {
  const TDeducaoCollection& deducoes = NFSe->Servico.Deducao;
  TNode no = NovoElemento("Deducoes");
  for (int i = 0; i < deducoes.Count(); ++i) no->AppendChild(GravarDeducao(*deducoes.Items(i)));
  if (deducoes.Count() > kMaximoOcorrenciasISSDSF)
    RegistrarAlerta("#1", "Deducao", "",
                    std::string(kAlertaOcorrenciasISSDSF) + std::to_string(kMaximoOcorrenciasISSDSF));
  return no;
}

TNFSeWClass::TNode TNFSeW_ISSDSF::GravarItem(const TItemServicoCollectionItem& AItem) {
  TNode no = NovoElemento("Item");
  no->AppendChild(GerarCampo(tcStr, "#1", "DiscriminacaoServico", 1, 80, 1, AItem.Descricao, ""));
  no->AppendChild(GerarCampo(tcDe4, "#1", "Quantidade", 1, 15, 1, AItem.Quantidade, ""));
  no->AppendChild(GerarCampo(tcDe4, "#1", "ValorUnitario", 1, 20, 1, AItem.ValorUnitario, ""));
  no->AppendChild(GerarCampo(tcDe2, "#1", "ValorTotal", 1, 18, 1, AItem.ValorTotal, ""));
  no->AppendChild(
      GerarCampo(tcStr, "#1", "Tributavel", 1, 1, 0, AItem.Tributavel == TnfseSimNao::snSim ? "S" : "N", ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_ISSDSF::GravarItens() {
  const TItemServicoCollection& itens = NFSe->Servico.ItemServico;
  TNode no = NovoElemento("Itens");
  for (int i = 0; i < itens.Count(); ++i) no->AppendChild(GravarItem(*itens.Items(i)));
  if (itens.Count() > kMaximoOcorrenciasISSDSF)
    RegistrarAlerta("#1", "Item", "", std::string(kAlertaOcorrenciasISSDSF) + std::to_string(kMaximoOcorrenciasISSDSF));
  return no;
}

}  // namespace orvo::nfse
