#include "nfse_legacy/escrita/pnfs_nfse_w_issdsf.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

#include "dfe/dfe_conversao.h"
#include "dfe/security/dfe_ssl.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/municipios/municipios_nfse.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

rtl::Variant DsfValor(Currency valor) { return rtl::Variant(valor.ToDouble()); }

std::string DsfDigitos(std::string_view texto) { return foundation::FiltrarDigitos(texto); }

std::string DsfSituacao(TnfseStatusRPS s) {
  return dfe::ProcurarCodigoPorEnumerado(s, std::array<const char*, 2>{"N", "C"},
                                         std::array<TnfseStatusRPS, 2>{srNormal, srCancelado});
}

std::string DsfRecolhimento(TnfseSituacaoTributaria s) {
  return dfe::ProcurarCodigoPorEnumerado(s, std::array<const char*, 2>{"A", "R"},
                                         std::array<TnfseSituacaoTributaria, 2>{stNormal, stRetencao});
}

std::string DsfIssRetido(TnfseSituacaoTributaria s) {
  return dfe::ProcurarCodigoPorEnumerado(s, std::array<const char*, 2>{"S", "N"},
                                         std::array<TnfseSituacaoTributaria, 2>{stRetencao, stNormal});
}

std::string DsfDeducaoPor(TnfseDeducaoPor d) {
  return dfe::ProcurarCodigoPorEnumerado(d, std::array<const char*, 2>{"Percentual", "Valor"},
                                         std::array<TnfseDeducaoPor, 2>{dpPercentual, dpValor});
}

std::string DsfTipoDeducao(TnfseTipoDeducao t) {
  return dfe::ProcurarCodigoPorEnumerado(
      t, std::array<const char*, 3>{"Despesas com Materiais", "Despesas com Subempreitada", "Deducao de Valor"},
      std::array<TnfseTipoDeducao, 3>{tdMateriais, tdSubEmpreitada, tdValor});
}

std::string DsfTributavel(TnfseSimNao s) {
  return dfe::ProcurarCodigoPorEnumerado(s, std::array<const char*, 2>{"S", "N"},
                                         std::array<TnfseSimNao, 2>{snSim, snNao});
}

// An amount of the signature: "#0.00" (rounded half away from zero to the cent), only its digits
// (a negative amount loses its sign), left-filled with "0" to 15 and cut to 15. Worked on the
// amount's exact count of ten-thousandths, so no binary fraction moves a cent.
std::string DsfValorAssinatura(Currency valor) {
  const int64_t escalado = valor.Escalado();
  const uint64_t absoluto = escalado < 0 ? uint64_t(0) - static_cast<uint64_t>(escalado) : uint64_t(escalado);
  const uint64_t centavos = absoluto / 100 + (absoluto % 100 >= 50 ? 1 : 0);
  return foundation::PreencherComZeros(std::to_string(centavos), 15);
}

// A municipality code read as an integer; none when the text is empty or no integer.
std::optional<int64_t> DsfCodigoMunicipio(std::string_view codigo) {
  int64_t valor = 0;
  if (!rtl::TryStrToInt64(codigo, valor)) return std::nullopt;
  return valor;
}

// The IBGE code as the tables take it: a code beyond 32 bits has no row.
int32_t DsfCodigo32(int64_t codigo) {
  if (codigo < std::numeric_limits<int32_t>::min() || codigo > std::numeric_limits<int32_t>::max()) return 0;
  return static_cast<int32_t>(codigo);
}

std::string DsfCidade(std::string_view codigo) {
  const std::optional<int64_t> c = DsfCodigoMunicipio(codigo);
  return c ? CodigoIBGEParaCidadeNFSe(DsfCodigo32(*c)) : std::string();
}

// The series written: "NF" when the note has none.
std::string DsfSerie(const std::string& serie) { return serie.empty() ? "NF" : serie; }

}  // namespace

std::string TextoAssinaturaRpsDSF(const TNFSe& n) {
  const TValores& v = n.Servico.Valores;
  std::string t;
  t += foundation::PreencherComZeros(n.Prestador.InscricaoMunicipal, 11);
  // The series the RPS carries ("NF" for a note without one): the service checks the digest
  // against the document's own values.
  t += foundation::CompletarADireita(DsfSerie(n.IdentificacaoRps.Serie), 5, U' ');
  t += foundation::PreencherComZeros(n.IdentificacaoRps.Numero, 12);
  t += rtl::FormatDateTime("yyyymmdd", n.DataEmissaoRps);
  t += foundation::CompletarADireita(TributacaoNFSeParaLetra(n.Servico.Tributacao), 2, U' ');
  t += DsfSituacao(n.Status);
  t += DsfIssRetido(v.IssRetido);
  t += DsfValorAssinatura(v.ValorServicos - v.ValorDeducoes);
  t += DsfValorAssinatura(v.ValorDeducoes);
  t += foundation::PreencherComZeros(DsfDigitos(n.Servico.CodigoCnae), 10);
  t += foundation::PreencherComZeros(DsfDigitos(n.Tomador.IdentificacaoTomador.CpfCnpj), 14);
  return t;
}

std::string AssinaturaRpsDSF(const TNFSe& ANFSe) {
  // A digest of the document's own values, without a key: any facade with a crypto back end.
  dfe::TDFeSSL ssl;
  ssl.SetSSLCryptLib(dfe::cryOpenSSL);
  const std::string bytes = rtl::Utf8ToCp1252(TextoAssinaturaRpsDSF(ANFSe));
  return rtl::Utf8LowerCase(ssl.CalcHash(bytes, dfe::dgstSHA1, dfe::outHexa));
}

void SepararTelefoneDSF(std::string_view ATelefone, std::string& ADDD, std::string& ANumero) {
  const std::string d = DsfDigitos(ATelefone);
  if (d.size() == 11 && d[0] == '0') {
    ADDD = d.substr(1, 2);
    ANumero = d.substr(3);
  } else if (d.size() == 11) {
    ADDD = d.substr(0, 2);
    ANumero = d.substr(2);
  } else if (d.size() == 10) {
    ADDD = d.substr(0, 2);
    ANumero = d.substr(2);
  } else {
    ADDD.clear();
    ANumero = d;
  }
}

std::string TNFSeW_ISSDSF::ObterNomeArquivo() { return DsfDigitos(Nota().InfID.ID) + ".xml"; }

bool TNFSeW_ISSDSF::GerarXml() {
  TNFSe& nota = Nota();
  Gerador.ListaDeAlertas.Clear();
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Prefixo = Prefixo4;
  Gerador.Opcoes.QuebraLinha = QuebradeLinha;

  DefTipos = ServicoEnviar;
  if (!URL.empty() && URL.back() != '/' && !DefTipos.empty()) DefTipos.insert(0, "/");
  const std::string prefixo = rtl::Trim(Prefixo4);
  std::string semDoisPontos = Prefixo4;
  if (const size_t p = semDoisPontos.find(':'); p != std::string::npos) semDoisPontos.erase(p, 1);
  Atributo = prefixo.empty() ? " xmlns=\"" + URL + DefTipos + "\""
                             : " xmlns:" + semDoisPontos + "=\"" + URL + DefTipos + "\"";

  nota.InfID.ID = nota.IdentificacaoRps.Numero;
  GerarRPS();
  Gerador.gtAjustarRegistros(nota.InfID.ID);
  return Gerador.ListaDeAlertas.Count() == 0;
}

void TNFSeW_ISSDSF::GerarRPS() {
  const TNFSe& nota = *NFSe;
  Gerador.Prefixo.clear();
  Situacao = DsfSituacao(nota.Status);
  const std::string assinatura = AssinaturaRpsDSF(nota);

  // The identifier attribute carries the RPS number as given, so its value is escaped; without an
  // identifier name the group has no attribute (a bare "=" would break the document).
  const std::string identificador = rtl::Trim(Identificador);
  if (identificador.empty()) {
    Gerador.wGrupo("RPS");
  } else {
    Gerador.wGrupo("RPS " + identificador + "=\"rps:" + foundation::TraduzirEntidadesXml(nota.InfID.ID) + "\"");
  }
  Gerador.wCampo(tcStr, "", "Assinatura", 1, 2000, 1, assinatura, "");
  GerarPrestadorEIdentificacao();
  GerarTomador();
  GerarServico();
  GerarTelefonesECancelamento();
  GerarDeducoes();
  GerarItens();
  Gerador.wGrupo("/RPS");
}

void TNFSeW_ISSDSF::GerarPrestadorEIdentificacao() {
  const TNFSe& nota = *NFSe;
  Gerador.wCampo(tcStr, "", "InscricaoMunicipalPrestador", 1, 11, 1, nota.Prestador.InscricaoMunicipal, "");
  std::string razao = nota.PrestadorServico.RazaoSocial;
  if (!FSiat && razao.empty()) razao = nota.Prestador.RazaoSocial;
  Gerador.wCampo(tcStr, "", "RazaoSocialPrestador", 1, 120, 1, razao, "");
  Gerador.wCampo(tcStr, "", "TipoRPS", 1, 20, 1, "RPS", "");
  Gerador.wCampo(tcStr, "", "SerieRPS", 1, 2, 1, DsfSerie(nota.IdentificacaoRps.Serie), "");
  Gerador.wCampo(tcStr, "", "NumeroRPS", 1, 12, 1, nota.IdentificacaoRps.Numero, "Numero do RPS");
  Gerador.wCampo(tcDatHor, "", "DataEmissaoRPS", 1, 21, 1, rtl::Variant::FromDateTime(nota.DataEmissaoRps), "");
  Gerador.wCampo(tcStr, "", "SituacaoRPS", 1, 1, 1, Situacao, "");
  if (!nota.RpsSubstituido.Numero.empty()) {
    Gerador.wCampo(tcStr, "", "SerieRPSSubstituido", 0, 2, 1, DsfSerie(nota.RpsSubstituido.Serie), "");
    // The layout's schema takes the replaced RPS number before the replaced NFS-e number.
    Gerador.wCampo(tcStr, "", "NumeroRPSSubstituido", 0, 2, 1, nota.RpsSubstituido.Numero, "");
    Gerador.wCampo(tcStr, "", "NumeroNFSeSubstituida", 0, 2, 1, nota.RpsSubstituido.Numero, "");
  }
  const std::string seriePrestacao = nota.SeriePrestacao.empty() ? "99" : nota.SeriePrestacao;
  Gerador.wCampo(tcInt, "", "SeriePrestacao", 1, 2, 1, seriePrestacao, "");
}

void TNFSeW_ISSDSF::GerarMunicipioTOM(std::string_view ATag, std::string_view ACodigoIBGE) {
  const std::optional<int64_t> codigo = DsfCodigoMunicipio(ACodigoIBGE);
  const std::string tom = codigo ? CodigoIBGEParaTOMNFSe(DsfCodigo32(*codigo)) : std::string();
  Gerador.wCampo(tcStr, "", ATag, 1, 10, 1, tom, "");
  if (!codigo && !rtl::Trim(ACodigoIBGE).empty()) {
    Gerador.wAlerta("", ATag, "", "Conteúdo inválido [" + std::string(ACodigoIBGE) + "]");
  }
}

void TNFSeW_ISSDSF::GerarTomador() {
  const TDadosTomador& tomador = NFSe->Tomador;
  const TEndereco& e = tomador.Endereco;
  Gerador.wCampo(tcStr, "", "InscricaoMunicipalTomador", 1, 11, 1, tomador.IdentificacaoTomador.InscricaoMunicipal,
                 "");
  Gerador.wCampo(tcStr, "", "CPFCNPJTomador", 1, 14, 1, DsfDigitos(tomador.IdentificacaoTomador.CpfCnpj), "");
  Gerador.wCampo(tcStr, "", "RazaoSocialTomador", 1, 120, 1, tomador.RazaoSocial, "");
  if (FSiat || issdsf::kDocTomadorEstrangeiro.Contem(Provedor)) {
    Gerador.wCampo(tcStr, "", "DocTomadorEstrangeiro", 0, 20, 1, tomador.IdentificacaoTomador.DocTomadorEstrangeiro,
                   "");
  }
  Gerador.wCampo(tcStr, "", "TipoLogradouroTomador", 0, 10, 1, e.TipoLogradouro, "");
  Gerador.wCampo(tcStr, "", "LogradouroTomador", 1, 50, 1, e.Endereco, "");
  Gerador.wCampo(tcStr, "", "NumeroEnderecoTomador", 1, 9, 1, e.Numero, "");
  Gerador.wCampo(tcStr, "", "ComplementoEnderecoTomador", 1, 30, 0, e.Complemento, "");
  Gerador.wCampo(tcStr, "", "TipoBairroTomador", 0, 10, 1, e.TipoBairro, "");
  Gerador.wCampo(tcStr, "", "BairroTomador", 1, 50, 1, e.Bairro, "");
  GerarMunicipioTOM("CidadeTomador", e.CodigoMunicipio);
  const std::string descricao = rtl::Trim(e.xMunicipio).empty() ? DsfCidade(e.CodigoMunicipio) : e.xMunicipio;
  Gerador.wCampo(tcStr, "", "CidadeTomadorDescricao", 1, 50, 1, descricao, "");
  Gerador.wCampo(tcStr, "", "CEPTomador", 1, 8, 1, DsfDigitos(e.CEP), "");
  Gerador.wCampo(tcStr, "", "EmailTomador", 1, 60, 1, tomador.Contato.Email, "");
}

void TNFSeW_ISSDSF::GerarServico() {
  const TDadosServico& servico = NFSe->Servico;
  const TValores& v = servico.Valores;
  Gerador.wCampo(tcStr, "", "CodigoAtividade", 1, 9, 1, servico.CodigoCnae, "");
  if (!FSiat && issdsf::kCodigoServico.Contem(Provedor)) {
    // The item's digits as an integer, left-filled with "0" to four ("9.05" gives 0905).
    int64_t codigo = 0;
    if (!rtl::TryStrToInt64(DsfDigitos(servico.ItemListaServico), codigo)) codigo = 0;
    Gerador.wCampo(tcInt, "", "CodigoServico", 4, 5, 1, rtl::Variant(codigo), "");
  }
  Gerador.wCampo(tcDe4, "", "AliquotaAtividade", 1, 11, 1, rtl::Variant(v.Aliquota), "");
  TipoRecolhimento = DsfRecolhimento(v.IssRetido);
  Gerador.wCampo(tcStr, "", "TipoRecolhimento", 1, 1, 1, TipoRecolhimento, "");
  GerarMunicipioTOM("MunicipioPrestacao", servico.CodigoMunicipio);
  Gerador.wCampo(tcStr, "", "MunicipioPrestacaoDescricao", 1, 30, 1, DsfCidade(servico.CodigoMunicipio), "");
  Gerador.wCampo(tcStr, "", "Operacao", 1, 1, 1, OperacaoNFSeParaLetra(servico.Operacao), "");
  Gerador.wCampo(tcStr, "", "Tributacao", 1, 1, 1, TributacaoNFSeParaLetra(servico.Tributacao), "");
  Gerador.wCampo(tcDe2, "", "ValorPIS", 1, 15, 1, DsfValor(v.ValorPis), "");
  Gerador.wCampo(tcDe2, "", "ValorCOFINS", 1, 15, 1, DsfValor(v.ValorCofins), "");
  Gerador.wCampo(tcDe2, "", "ValorINSS", 1, 15, 1, DsfValor(v.ValorInss), "");
  Gerador.wCampo(tcDe2, "", "ValorIR", 1, 15, 1, DsfValor(v.ValorIr), "");
  Gerador.wCampo(tcDe2, "", "ValorCSLL", 1, 15, 1, DsfValor(v.ValorCsll), "");
  Gerador.wCampo(tcDe4, "", "AliquotaPIS", 1, 6, 1, DsfValor(v.AliquotaPis), "");
  Gerador.wCampo(tcDe4, "", "AliquotaCOFINS", 1, 6, 1, DsfValor(v.AliquotaCofins), "");
  Gerador.wCampo(tcDe4, "", "AliquotaINSS", 1, 6, 1, DsfValor(v.AliquotaInss), "");
  Gerador.wCampo(tcDe4, "", "AliquotaIR", 1, 6, 1, DsfValor(v.AliquotaIr), "");
  Gerador.wCampo(tcDe4, "", "AliquotaCSLL", 1, 6, 1, DsfValor(v.AliquotaCsll), "");
  Gerador.wCampo(tcStr, "", "DescricaoRPS", 1, 1500, 1, NFSe->OutrasInformacoes, "");
}

void TNFSeW_ISSDSF::GerarTelefonesECancelamento() {
  const TNFSe& nota = *NFSe;
  std::string ddd, numero;
  SepararTelefoneDSF(nota.PrestadorServico.Contato.Telefone, ddd, numero);
  Gerador.wCampo(tcStr, "", "DDDPrestador", 0, 3, 1, ddd, "");
  Gerador.wCampo(tcStr, "", "TelefonePrestador", 0, 8, 1, numero, "");
  SepararTelefoneDSF(nota.Tomador.Contato.Telefone, ddd, numero);
  Gerador.wCampo(tcStr, "", "DDDTomador", 0, 3, 1, ddd, "");
  Gerador.wCampo(tcStr, "", "TelefoneTomador", 0, 8, 1, numero, "");
  // A cancelled RPS always carries its reason (with the alert when none is given).
  if (nota.Status == srCancelado) {
    Gerador.wCampo(tcStr, "", "MotCancelamento", 1, 80, 1, nota.MotivoCancelamento, "");
  } else {
    Gerador.wCampo(tcStr, "", "MotCancelamento", 0, 80, 0, nota.MotivoCancelamento, "");
  }
  Gerador.wCampo(tcStr, "", "CPFCNPJIntermediario", 0, 14, 0, DsfDigitos(nota.IntermediarioServico.CpfCnpj), "");
}

void TNFSeW_ISSDSF::GerarDeducoes() {
  const TDeducaoCollection& deducoes = NFSe->Servico.Deducao;
  if (deducoes.Count() == 0) return;
  Gerador.wGrupo("Deducoes");
  for (int i = 0; i < deducoes.Count(); ++i) {
    const TDeducaoCollectionItem& d = *deducoes.GetItem(i);
    Gerador.wGrupo("Deducao");
    Gerador.wCampo(tcStr, "", "DeducaoPor", 1, 20, 1, DsfDeducaoPor(d.DeducaoPor), "");
    Gerador.wCampo(tcStr, "", "TipoDeducao", 0, 255, 1, DsfTipoDeducao(d.TipoDeducao), "");
    Gerador.wCampo(tcStr, "", "CPFCNPJReferencia", 0, 14, 1, DsfDigitos(d.CpfCnpjReferencia), "");
    Gerador.wCampo(tcStr, "", "NumeroNFReferencia", 0, 10, 1, d.NumeroNFReferencia, "");
    Gerador.wCampo(tcDe2, "", "ValorTotalReferencia", 0, 18, 1, DsfValor(d.ValorTotalReferencia), "");
    Gerador.wCampo(tcDe2, "", "PercentualDeduzir", 0, 18, 1, DsfValor(d.PercentualDeduzir), "");
    Gerador.wCampo(tcDe2, "", "ValorDeduzir", 0, 8, 1, DsfValor(d.ValorDeduzir), "");
    Gerador.wGrupo("/Deducao");
  }
  Gerador.wGrupo("/Deducoes");
}

void TNFSeW_ISSDSF::GerarItens() {
  const TItemServicoCollection& itens = NFSe->Servico.ItemServico;
  if (itens.Count() == 0) return;
  Gerador.wGrupo("Itens");
  for (int i = 0; i < itens.Count(); ++i) {
    const TItemServicoCollectionItem& item = *itens.GetItem(i);
    Gerador.wGrupo("Item");
    Gerador.wCampo(tcStr, "", "DiscriminacaoServico", 1, 80, 1, item.Descricao, "");
    Gerador.wCampo(tcDe4, "", "Quantidade", 1, 15, 1, DsfValor(item.Quantidade), "");
    Gerador.wCampo(FSiat ? tcDe4 : tcDe2, "", "ValorUnitario", 1, 20, 1, DsfValor(item.ValorUnitario), "");
    Gerador.wCampo(tcDe2, "", "ValorTotal", 1, 18, 1, DsfValor(item.ValorTotal), "");
    Gerador.wCampo(tcStr, "", "Tributavel", 1, 1, 0, DsfTributavel(item.Tributavel), "");
    Gerador.wGrupo("/Item");
  }
  Gerador.wGrupo("/Itens");
}

}  // namespace orvo::nfse_legacy
