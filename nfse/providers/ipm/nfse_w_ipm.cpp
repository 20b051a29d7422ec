// nfse/providers/ipm/nfse_w_ipm.cpp — IPM's RPS document, its groups written from tables of
// (element, kind, size, occurrence, source) with the few conditional groups in code.
#include "nfse/providers/ipm/nfse_w_ipm.h"

#include <span>

#include "foundation/util_strings.h"
#include "nfse/codes/nfse_codigo_tom.h"
#include "nfse/config/nfse_parametros_provedor.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace detail_ipm {

// How a value is written.
enum class TipoIpm : uint8_t { ipmTexto, ipmDigitos, ipmDec2, ipmDec4, ipmDec10, ipmInteiro, ipmData, ipmTom };
// When an element is written: always, only with a value, or by the writer's option of the
// taker's elements or of the activity code.
enum class OcorrenciaIpm : uint8_t { ipmSempre, ipmSePreenchido, ipmTagsTomador, ipmCodigoAtividade };

// What a source reads: the note, the provider and, for the lines, the line.
struct FonteIpm {
  const TNFSe& n;
  IOrvoNFSeXProvider& p;
  const TItemServicoCollectionItem* item = nullptr;
  std::string_view quebraLinha = {};  // the writer's line-break text of the note's texts
};

// A note's text with the writer's line-break text as the provider's, which the city shows as a
// line break and the reader turns back into one.
std::string ComQuebraDoProvedorIpm(const FonteIpm& f, const std::string& ATexto) {
  return f.quebraLinha.empty() ? ATexto
                               : foundation::SubstituirTextoRapido(ATexto, f.quebraLinha, f.p.ConfigGeral().QuebradeLinha);
}

struct CampoIpm {
  const char* tag;
  TipoIpm tipo;
  int16_t min, max;
  OcorrenciaIpm ocorrencia;
  rtl::Variant (*fonte)(const FonteIpm&);
};

}  // namespace detail_ipm

namespace {

using namespace detail_ipm;

// The most entries the layout takes in each of its lists.
constexpr int kMaximoOcorrenciasIpm = 10;

// The TOM code of an IBGE code given as text (a text that is no number is 0).
std::string TomIpm(const std::string& ACodigo) {
  int32_t codigo = 0;
  if (!rtl::TryStrToInt(rtl::Trim(ACodigo), codigo)) codigo = 0;
  return CodigoIBGEParaTOMNFSeX(codigo);
}

const char* const kUnidadesIpm[] = {"1", "2", "3", "4", "5", "6", "7"};

using enum TipoIpm;
using enum OcorrenciaIpm;

const CampoIpm kRpsIpm[] = {
    {"nro_recibo_provisorio", ipmTexto, 1, 12, ipmSempre,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.IdentificacaoRps.Numero; }},
    {"serie_recibo_provisorio", ipmTexto, 1, 2, ipmSempre,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.IdentificacaoRps.Serie; }},
    {"data_emissao_recibo_provisorio", ipmData, 1, 10, ipmSempre,
     [](const FonteIpm& f) { return rtl::VarFromDateTime(f.n.DataEmissaoRps); }},
    {"hora_emissao_recibo_provisorio", ipmTexto, 1, 8, ipmSempre,
     [](const FonteIpm& f) -> rtl::Variant { return rtl::FormatDateTime("hh:nn:ss", f.n.DataEmissaoRps); }},
};

// "nf" from the issue date on (a cancelled note's number and state come first, in code).
const CampoIpm kNfIpm[] = {
    {"data_fato_gerador", ipmData, 1, 10, ipmSePreenchido,
     [](const FonteIpm& f) { return rtl::VarFromDateTime(f.n.Competencia); }},
    {"valor_total", ipmDec2, 1, 15, ipmSempre,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Servico.Valores.ValorServicos; }},
    {"valor_desconto", ipmDec2, 1, 15, ipmSePreenchido,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Servico.Valores.DescontoIncondicionado; }},
    {"valor_ir", ipmDec2, 1, 15, ipmSempre,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Servico.Valores.ValorIr; }},
    {"valor_inss", ipmDec2, 1, 15, ipmSePreenchido,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Servico.Valores.ValorInss; }},
    {"valor_contribuicao_social", ipmDec2, 1, 15, ipmSePreenchido,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Servico.Valores.ValorCsll; }},
    {"valor_rps", ipmDec2, 1, 15, ipmSePreenchido,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Servico.Valores.OutrasRetencoes; }},
};

const CampoIpm kNfPisCofinsIpm[] = {
    {"valor_pis", ipmDec2, 1, 15, ipmSePreenchido,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Servico.Valores.ValorPis; }},
    {"valor_cofins", ipmDec2, 1, 15, ipmSePreenchido,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Servico.Valores.ValorCofins; }},
    {"observacao", ipmTexto, 1, 1000, ipmSePreenchido,
     [](const FonteIpm& f) -> rtl::Variant { return ComQuebraDoProvedorIpm(f, f.n.OutrasInformacoes); }},
};

const CampoIpm kPisCofinsIpm[] = {
    {"cst", ipmTexto, 1, 2, ipmSempre,
     [](const FonteIpm& f) -> rtl::Variant { return CSTPisParaStr(f.n.Servico.Valores.CSTPis); }},
    {"tipo_retencao", ipmTexto, 1, 1, ipmSempre,
     [](const FonteIpm& f) -> rtl::Variant {
       return tpRetPisCofinsParaStr(f.n.Servico.Valores.tribFed.tpRetPisCofins);
     }},
    {"base_calculo", ipmDec2, 1, 15, ipmSePreenchido,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Servico.Valores.BaseCalculo; }},
    {"aliquota_pis", ipmDec2, 1, 15, ipmSePreenchido,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Servico.Valores.AliquotaPis; }},
    {"aliquota_cofins", ipmDec2, 1, 15, ipmSePreenchido,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Servico.Valores.AliquotaCofins; }},
};

const CampoIpm kPrestadorIpm[] = {
    {"cpfcnpj", ipmDigitos, 11, 14, ipmSempre,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Prestador.IdentificacaoPrestador.CpfCnpj; }},
    {"cidade", ipmTom, 1, 9, ipmSePreenchido,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Prestador.Endereco.CodigoMunicipio; }},
};

// The taker's elements after its kind and, for a foreign taker, its identification; "cidade"
// (name or TOM code by the kind) and the rest follow in code.
const CampoIpm kTomadorIpm[] = {
    {"cpfcnpj", ipmDigitos, 1, 14, ipmTagsTomador,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Tomador.IdentificacaoTomador.CpfCnpj; }},
    {"ie", ipmDigitos, 0, 16, ipmTagsTomador,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Tomador.IdentificacaoTomador.InscricaoEstadual; }},
    {"nome_razao_social", ipmTexto, 1, 100, ipmTagsTomador,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Tomador.RazaoSocial; }},
    {"sobrenome_nome_fantasia", ipmTexto, 1, 100, ipmTagsTomador,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Tomador.NomeFantasia; }},
    {"logradouro", ipmTexto, 1, 70, ipmTagsTomador,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Tomador.Endereco.Endereco; }},
    {"email", ipmTexto, 1, 100, ipmTagsTomador,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Tomador.Contato.Email; }},
    {"numero_residencia", ipmTexto, 1, 8, ipmSePreenchido,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Tomador.Endereco.Numero; }},
    {"complemento", ipmTexto, 1, 50, ipmTagsTomador,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Tomador.Endereco.Complemento; }},
    {"ponto_referencia", ipmTexto, 1, 100, ipmTagsTomador,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Tomador.Endereco.PontoReferencia; }},
    {"bairro", ipmTexto, 1, 30, ipmTagsTomador,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Tomador.Endereco.Bairro; }},
};

const CampoIpm kTomadorContatoIpm[] = {
    {"cep", ipmDigitos, 1, 8, ipmTagsTomador,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Tomador.Endereco.CEP; }},
    {"ddd_fone_comercial", ipmTexto, 1, 3, ipmTagsTomador,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Tomador.Contato.DDD; }},
    {"fone_comercial", ipmTexto, 1, 9, ipmTagsTomador,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Tomador.Contato.Telefone; }},
    {"ddd_fone_residencial", ipmTexto, 1, 3, ipmTagsTomador, [](const FonteIpm&) -> rtl::Variant { return ""; }},
    {"fone_residencial", ipmTexto, 1, 9, ipmTagsTomador, [](const FonteIpm&) -> rtl::Variant { return ""; }},
    {"ddd_fax", ipmTexto, 1, 3, ipmTagsTomador, [](const FonteIpm&) -> rtl::Variant { return ""; }},
    {"fone_fax", ipmTexto, 1, 9, ipmTagsTomador, [](const FonteIpm&) -> rtl::Variant { return ""; }},
};

// One "lista" up to its rate; the rest of the line follows in code.
const CampoIpm kListaIpm[] = {
    {"tributa_municipio_prestador", ipmTexto, 1, 1, ipmSempre,
     [](const FonteIpm& f) -> rtl::Variant { return f.p.SimNaoToStr(f.item->TribMunPrestador); }},
    {"codigo_local_prestacao_servico", ipmTom, 1, 9, ipmSempre,
     [](const FonteIpm& f) -> rtl::Variant { return f.item->CodMunPrestacao; }},
    {"unidade_codigo", ipmTexto, 1, 9, ipmSePreenchido,
     [](const FonteIpm& f) -> rtl::Variant { return kUnidadesIpm[static_cast<int>(f.item->TipoUnidade)]; }},
    {"unidade_quantidade", ipmDec10, 1, 15, ipmSePreenchido,
     [](const FonteIpm& f) -> rtl::Variant { return f.item->Quantidade; }},
    {"unidade_valor_unitario", ipmDec10, 1, 15, ipmSePreenchido,
     [](const FonteIpm& f) -> rtl::Variant { return f.item->ValorUnitario; }},
    {"codigo_item_lista_servico", ipmDigitos, 1, 9, ipmSempre,
     [](const FonteIpm& f) -> rtl::Variant { return f.item->ItemListaServico; }},
    {"codigo_nbs", ipmDigitos, 1, 9, ipmSePreenchido,
     [](const FonteIpm& f) -> rtl::Variant { return f.n.Servico.CodigoNBS; }},
    {"codigo_atividade", ipmDigitos, 1, 9, ipmCodigoAtividade,
     [](const FonteIpm& f) -> rtl::Variant { return f.item->CodigoCnae; }},
};

const CampoIpm kListaValoresIpm[] = {
    {"situacao_tributaria", ipmInteiro, 1, 4, ipmSempre,
     [](const FonteIpm& f) -> rtl::Variant { return f.item->SituacaoTributaria; }},
    {"valor_tributavel", ipmDec2, 1, 15, ipmSePreenchido,
     [](const FonteIpm& f) -> rtl::Variant { return f.item->ValorTributavel; }},
    {"valor_deducao", ipmDec2, 1, 15, ipmSePreenchido,
     [](const FonteIpm& f) -> rtl::Variant { return f.item->ValorDeducoes; }},
    {"valor_desconto_incondicional", ipmDec2, 1, 15, ipmSePreenchido,
     [](const FonteIpm& f) -> rtl::Variant { return f.item->DescontoIncondicionado; }},
};


TOrvoTipoCampo TipoDoCampoIpm(TipoIpm ATipo) {
  switch (ATipo) {
    case ipmDec2: return TOrvoTipoCampo::tcDe2;
    case ipmDec4: return TOrvoTipoCampo::tcDe4;
    case ipmDec10: return TOrvoTipoCampo::tcDe10;
    case ipmInteiro: return TOrvoTipoCampo::tcInt;
    case ipmData: return TOrvoTipoCampo::tcDatVcto;
    default: return TOrvoTipoCampo::tcStr;
  }
}

}  // namespace

void TNFSeW_IPM::AjustarOpcoesGravacao() {
  TNFSeWClass::AjustarOpcoesGravacao();
  FpGerarID = false;
  FpNrOcorrTagsTomador = 1;
  FpNrOcorrCodigoAtividade = -1;
  FpGerarFormaPagamento = false;
  NrOcorrindDest = -1;
  GerarDest = false;
  GerargReeRepRes = false;
  if (!FLeiaute101) return;
  FpGerarID = true;
  FpNrOcorrTagsTomador = 1;
  FpGerarFormaPagamento = true;
  if (Owner().ConfigGeral().Params.ParamTemValor("GerarTag", "codigo_atividade")) FpNrOcorrCodigoAtividade = 1;
}

namespace {

// One element of a table: the value made digits or a TOM code as its kind says, the occurrence
// the row's or the writer's option.
std::unique_ptr<dfe::TOrvoXmlNode> CampoDaTabelaIpm(TNFSeWClass& W, const CampoIpm& c, const rtl::Variant& AValor,
                                                 int ATags, int AAtividade) {
  rtl::Variant valor = AValor;
  if (c.tipo == ipmDigitos) valor = foundation::FiltrarDigitos(rtl::VarToStr(AValor));
  if (c.tipo == ipmTom) valor = TomIpm(rtl::VarToStr(AValor));
  int16_t ocorrencia = 1;
  switch (c.ocorrencia) {
    case ipmSempre: ocorrencia = 1; break;
    case ipmSePreenchido: ocorrencia = 0; break;
    case ipmTagsTomador: ocorrencia = static_cast<int16_t>(ATags); break;
    case ipmCodigoAtividade: ocorrencia = static_cast<int16_t>(AAtividade); break;
  }
  return W.GerarCampo(TipoDoCampoIpm(c.tipo), "", c.tag, c.min, c.max, ocorrencia, valor);
}

}  // namespace

bool TNFSeW_IPM::GerarXml() {
  AjustarOpcoes();
  ListaDeAlertas.Clear();
  Opcoes().DecimalChar = U',';
  FpNaoGerarGrupoRps = Owner().ConfigGeral().Params.TemParametro("NaoGerarGrupoRps");
  Document().Clear();
  TNFSe& n = *NFSe;
  n.InfID.ID = n.IdentificacaoRps.Numero;

  TNode raiz = NovoElemento("nfse");
  const std::string& identificador = Owner().ConfigGeral().Identificador;
  if (FpGerarID && !identificador.empty()) raiz->SetAttribute(identificador, n.InfID.ID);
  MontarDiscriminacao();

  const bool homologacao = Ambiente == dfe::TOrvoTipoAmbiente::taHomologacao;
  if (!FpNaoGerarGrupoRps) {
    const std::string prefixo = homologacao ? "nfseh_" : "nfse_";
    if (auto no = GerarCampo(TOrvoTipoCampo::tcStr, "", "identificador", 1, 80, 0,
                             prefixo + n.IdentificacaoRps.Numero + "." + n.IdentificacaoRps.Serie))
      raiz->AppendChild(std::move(no));
  }
  if (homologacao) raiz->AppendChild(GerarCampo(TOrvoTipoCampo::tcStr, "", "nfse_teste", 1, 1, 1, "1"));
  int32_t numeroRps = 0;
  if (!FpNaoGerarGrupoRps && rtl::TryStrToInt(n.IdentificacaoRps.Numero, numeroRps) && numeroRps >= 1)
    raiz->AppendChild(GravarRps());
  raiz->AppendChild(GravarNf());
  raiz->AppendChild(GravarPrestador());
  raiz->AppendChild(GravarTomador());
  raiz->AppendChild(GravarItens());

  if (GerarGrupoIBSCBSIpm(n.IBSCBS)) raiz->AppendChild(GravarIBSCBS(n.IBSCBS));
  if (n.Genericos.Count() > 0) raiz->AppendChild(GravarGenericos());
  if (FpGerarFormaPagamento && n.SituacaoNfse == TStatusNFSe::snNormal) raiz->AppendChild(GravarFormaPagamento());
  Document().SetRoot(std::move(raiz));
  return true;
}

void TNFSeW_IPM::GravarCampos(dfe::TOrvoXmlNode& ANo, std::span<const CampoIpm> ACampos,
                              const TItemServicoCollectionItem* AItem) {
  const FonteIpm fonte{*NFSe, Owner(), AItem, Opcoes().QuebraLinha};
  for (const CampoIpm& c : ACampos) {
    if (auto no = CampoDaTabelaIpm(*this, c, c.fonte(fonte), FpNrOcorrTagsTomador, FpNrOcorrCodigoAtividade))
      ANo.AppendChild(std::move(no));
  }
}

void TNFSeW_IPM::Anexar(dfe::TOrvoXmlNode& ANo, TNode AFilho) {
  if (AFilho) ANo.AppendChild(std::move(AFilho));
}

void TNFSeW_IPM::ConferirMaximo(int AQuantidade, const char* ATag) {
  if (AQuantidade > kMaximoOcorrenciasIpm)
    RegistrarAlerta("", ATag, "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " +
                        std::to_string(kMaximoOcorrenciasIpm));
}

TNFSeWClass::TNode TNFSeW_IPM::GravarRps() {
  TNode no = NovoElemento("rps");
  GravarCampos(*no, kRpsIpm);
  return no;
}

TNFSeWClass::TNode TNFSeW_IPM::GravarNf() {
  const TNFSe& n = *NFSe;
  TNode no = NovoElemento("nf");
  if (n.SituacaoNfse == TStatusNFSe::snCancelado) {
    Anexar(*no, GerarCampo(TOrvoTipoCampo::tcStr, "", "numero", 0, 9, 1, n.Numero));
    Anexar(*no, GerarCampo(TOrvoTipoCampo::tcStr, "", "situacao", 1, 1, 1, "C"));
  }
  GravarCampos(*no, kNfIpm);
  if (n.Servico.Valores.RetidoPis == TnfseSimNao::snNao) no->AppendChild(GravarPisCofins());
  GravarCampos(*no, kNfPisCofinsIpm);
  const TgIBSCBS& g = n.IBSCBS.valores.trib.gIBSCBS;
  if (g.CST != TCSTIBSCBS::cstNenhum && !g.cClassTrib.empty())
    no->AppendChild(GravarResultadoIBSCBSIpm(*this, n.infNFSe.IBSCBS));
  return no;
}

TNFSeWClass::TNode TNFSeW_IPM::GravarPisCofins() {
  TNode no = NovoElemento("pis_cofins");
  GravarCampos(*no, kPisCofinsIpm);
  return no;
}

TNFSeWClass::TNode TNFSeW_IPM::GravarPrestador() {
  TNode no = NovoElemento("prestador");
  GravarCampos(*no, kPrestadorIpm);
  return no;
}

TNFSeWClass::TNode TNFSeW_IPM::GravarTomador() {
  const TDadosTomador& t = NFSe->Tomador;
  const std::string estrangeiro = rtl::Trim(t.IdentificacaoTomador.DocEstrangeiro);
  const auto texto = [this](const char* tag, int16_t min, int16_t max, int16_t ocorrencia, const std::string& valor) {
    return GerarCampo(TOrvoTipoCampo::tcStr, "", tag, min, max, ocorrencia, valor);
  };
  TNode no = NovoElemento("tomador");
  Anexar(*no, texto("endereco_informado", 1, 1, 0, Owner().SimNaoOpcToStr(t.Endereco.EnderecoInformado)));
  std::string tipo = "E";
  if (estrangeiro.empty()) {
    const TTipoPessoa pessoa = t.IdentificacaoTomador.Tipo;
    const bool fisica = pessoa == TTipoPessoa::tpPFNaoIdentificada || pessoa == TTipoPessoa::tpPF;
    tipo = fisica && foundation::FiltrarDigitos(t.IdentificacaoTomador.CpfCnpj).size() < 14 ? "F" : "J";
  }
  Anexar(*no, texto("tipo", 1, 1, 1, tipo));
  if (!estrangeiro.empty()) {
    Anexar(*no, texto("identificador", 1, 20, 1, estrangeiro));
    Anexar(*no, texto("estado", 1, 100, 1, t.Endereco.UF));
    Anexar(*no, texto("pais", 1, 100, 1, t.Endereco.xPais));
  }
  GravarCampos(*no, kTomadorIpm);
  const auto tags = static_cast<int16_t>(FpNrOcorrTagsTomador);
  if (!estrangeiro.empty())
    Anexar(*no, texto("cidade", 1, 100, tags, t.Endereco.xMunicipio));
  else
    Anexar(*no, texto("cidade", 1, 9, tags, TomIpm(t.Endereco.CodigoMunicipio)));
  GravarCampos(*no, kTomadorContatoIpm);
  return no;
}

TNFSeWClass::TNode TNFSeW_IPM::GravarItens() {
  const TNFSe& n = *NFSe;
  const TItemServicoCollection& itens = n.Servico.ItemServico;
  const std::string& quebra = Owner().ConfigGeral().QuebradeLinha;
  TNode no = NovoElemento("itens");
  for (int i = 0; i < itens.Count(); ++i) {
    const TItemServicoCollectionItem& item = *itens.Items(i);
    TNode lista = NovoElemento("lista");
    GravarCampos(*lista, kListaIpm, &item);
    const std::string& descricao = item.Descricao.empty() ? n.Servico.Discriminacao : item.Descricao;
    std::string descritivo = descricao;
    if (!Opcoes().QuebraLinha.empty())
      descritivo = foundation::SubstituirTextoRapido(descricao, Opcoes().QuebraLinha, quebra);
    Anexar(*lista, GerarCampo(TOrvoTipoCampo::tcStr, "", "descritivo", 1, 1000, 1, descritivo));
    const double aliquota = item.Aliquota == 0 ? n.Servico.Valores.Aliquota : item.Aliquota;
    Anexar(*lista, GerarCampo(TOrvoTipoCampo::tcDe4, "", "aliquota_item_lista_servico", 1, 15, 1, aliquota));
    GravarCampos(*lista, kListaValoresIpm, &item);
    const bool retido = item.SituacaoTributaria == 3 || item.SituacaoTributaria == 4;
    Anexar(*lista, GerarCampo(TOrvoTipoCampo::tcDe2, "", "valor_issrf", 1, 15, retido ? 1 : 0, item.ValorISSRetido));
    Anexar(*lista, GerarCampo(TOrvoTipoCampo::tcStr, "", "cno", 1, 15, 0, item.CodCNO));
    no->AppendChild(std::move(lista));
  }
  ConferirMaximo(itens.Count(), "lista");
  return no;
}

bool GerarGrupoIBSCBSIpm(const TIBSCBSDPS& AIBSCBS) {
  return !AIBSCBS.dest.xNome.empty() || !AIBSCBS.imovel.cCIB.empty() || !AIBSCBS.imovel.ender.CEP.empty() ||
         !AIBSCBS.imovel.ender.endExt.cEndPost.empty() || AIBSCBS.valores.trib.gIBSCBS.CST != TCSTIBSCBS::cstNenhum;
}

std::unique_ptr<dfe::TOrvoXmlNode> GravarResultadoIBSCBSIpm(TNFSeWClass& W, const TIBSCBSNfse& r) {
  using TNode = TNFSeWClass::TNode;
  const auto valor = [&W](dfe::TOrvoXmlNode& ANo, const char* tag, int16_t max, double v) {
    if (auto campo = W.GerarCampo(TOrvoTipoCampo::tcDe2, "", tag, 1, max, 1, v)) ANo.AppendChild(std::move(campo));
  };
  const auto grupo = [&W](dfe::TOrvoXmlNode& APai, const char* tag) -> dfe::TOrvoXmlNode& {
    TNode g = W.NovoElemento(tag);
    dfe::TOrvoXmlNode& ref = *g;
    APai.AppendChild(std::move(g));
    return ref;
  };
  TNode no = W.NovoElemento("IBSCBS");
  valor(*no, "pRedutor", 2, r.pRedutor);
  dfe::TOrvoXmlNode& valores = grupo(*no, "valores");
  valor(valores, "vBC", 15, r.valores.vBC);
  dfe::TOrvoXmlNode& uf = grupo(valores, "uf");
  valor(uf, "pIBSUF", 2, r.valores.uf.pIBSUF);
  valor(uf, "pRedAliqUF", 3, r.valores.uf.pRedAliqUF);
  valor(uf, "pAliqEfetUF", 2, r.valores.uf.pAliqEfetUF);
  dfe::TOrvoXmlNode& mun = grupo(valores, "mun");
  valor(mun, "pIBSMun", 2, r.valores.mun.pIBSMun);
  valor(mun, "pRedAliqMun", 3, r.valores.mun.pRedAliqMun);
  valor(mun, "pAliqEfetMun", 2, r.valores.mun.pAliqEfetMun);
  dfe::TOrvoXmlNode& fed = grupo(valores, "fed");
  valor(fed, "pCBS", 2, r.valores.fed.pCBS);
  valor(fed, "pRedAliqCBS", 3, r.valores.fed.pRedAliqCBS);
  valor(fed, "pAliqEfetCBS", 2, r.valores.fed.pAliqEfetCBS);
  dfe::TOrvoXmlNode& tot = grupo(*no, "totCIBS");
  valor(tot, "vTotNF", 15, r.totCIBS.vTotNF);
  const TgIBS& ibs = r.totCIBS.gIBS;
  dfe::TOrvoXmlNode& gIBS = grupo(tot, "gIBS");
  valor(gIBS, "vIBSTot", 15, ibs.vIBSTot);
  dfe::TOrvoXmlNode& credIbs = grupo(gIBS, "gIBSCredPres");
  valor(credIbs, "pCredPresIBS", 2, ibs.gIBSCredPres.pCredPresIBS);
  valor(credIbs, "vCredPresIBS", 15, ibs.gIBSCredPres.vCredPresIBS);
  dfe::TOrvoXmlNode& ufTot = grupo(gIBS, "gIBSUFTot");
  valor(ufTot, "vDifUF", 15, ibs.gIBSUFTot.vDifUF);
  valor(ufTot, "vIBSUF", 15, ibs.gIBSUFTot.vIBSUF);
  dfe::TOrvoXmlNode& munTot = grupo(gIBS, "gIBSMunTot");
  valor(munTot, "vDifMun", 15, ibs.gIBSMunTot.vDifMun);
  valor(munTot, "vIBSMun", 15, ibs.gIBSMunTot.vIBSMun);
  const TgCBS& cbs = r.totCIBS.gCBS;
  dfe::TOrvoXmlNode& gCBS = grupo(tot, "gCBS");
  dfe::TOrvoXmlNode& credCbs = grupo(gCBS, "gCBSCredPres");
  valor(credCbs, "pCredPresCBS", 2, cbs.gCBSCredPres.pCredPresCBS);
  valor(credCbs, "vCredPresCBS", 15, cbs.gCBSCredPres.vCredPresCBS);
  valor(gCBS, "vDifCBS", 15, cbs.vDifCBS);
  valor(gCBS, "vCBS", 15, cbs.vCBS);
  return no;
}

TNFSeWClass::TNode TNFSeW_IPM::GravarGenericos() {
  const TGenericosCollection& genericos = NFSe->Genericos;
  TNode no = NovoElemento("genericos");
  for (int i = 0; i < genericos.Count(); ++i) {
    const TGenericosCollectionItem& g = *genericos.Items(i);
    TNode linha = NovoElemento("linha");
    Anexar(*linha, GerarCampo(TOrvoTipoCampo::tcStr, "", "titulo", 1, 50, 0, g.Titulo));
    Anexar(*linha, GerarCampo(TOrvoTipoCampo::tcStr, "", "descricao", 1, 200, 0, g.Descricao));
    no->AppendChild(std::move(linha));
  }
  ConferirMaximo(genericos.Count(), "linha");
  return no;
}

TNFSeWClass::TNode TNFSeW_IPM::GravarFormaPagamento() {
  const TCondicaoPagamento& c = NFSe->CondicaoPagamento;
  TNode no = NovoElemento("forma_pagamento");
  Anexar(*no, GerarCampo(TOrvoTipoCampo::tcStr, "", "tipo_pagamento", 1, 1, 1, Owner().CondicaoPagToStr(c.Condicao)));
  if (c.QtdParcela > 0) {
    TNode parcelas = NovoElemento("parcelas");
    for (int i = 0; i < c.Parcelas.Count(); ++i) {
      const TParcelasCollectionItem& p = *c.Parcelas.Items(i);
      TNode parcela = NovoElemento("parcela");
      Anexar(*parcela, GerarCampo(TOrvoTipoCampo::tcStr, "", "numero", 1, 2, 1, p.Parcela));
      Anexar(*parcela, GerarCampo(TOrvoTipoCampo::tcDe2, "", "valor", 1, 15, 1, p.Valor));
      Anexar(*parcela, GerarCampo(TOrvoTipoCampo::tcDatVcto, "", "data_vencimento", 10, 10, 1,
                                  rtl::VarFromDateTime(p.DataVencimento)));
      parcelas->AppendChild(std::move(parcela));
    }
    ConferirMaximo(c.Parcelas.Count(), "parcela");
    no->AppendChild(std::move(parcelas));
  }
  return no;
}

}  // namespace orvo::nfse
