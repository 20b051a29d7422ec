// nfse/providers/tecnos/nfse_w_tecnos.cpp — the Tecnos RPS.
#include "nfse/providers/tecnos/nfse_w_tecnos.h"

#include <cmath>
#include <optional>

#include "dfe/xml/campos_da_leitura.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "nfse/codes/nfse_conversao.h"
#include "nfse/nfse_provider.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

using WTecnos = TNFSeW_Tecnos201;
constexpr int kPaisBrasilTecnos = 1058;

// The six IBS/CBS values written inside "Valores" (each only when not zero).
struct IbsCbsTecnos {
  const char* tag;
  double Tvalorestrib::* valor;
  int16_t max;
};
const IbsCbsTecnos kIbsCbsTecnos[] = {
    {"IbsMunicipal", &Tvalorestrib::IbsMunicipal, 5},   {"ValorIbsMunicipal", &Tvalorestrib::ValorIbsMunicipal, 15},
    {"IbsEstadual", &Tvalorestrib::IbsEstadual, 5},     {"ValorIbsEstadual", &Tvalorestrib::ValorIbsEstadual, 15},
    {"Cbs", &Tvalorestrib::Cbs, 5},                     {"ValorCbs", &Tvalorestrib::ValorCbs, 15},
};

// The elements of the work's address, in the order they are written: content, type, occurrence
// and sizes (the sizes only feed the alert list). The number is an integer; the postal code's
// digits go as text, so a code starting with 0 keeps its leading zero.
struct ElementoObra {
  const char* tag;
  TOrvoTipoCampo tipo;
  int16_t ocorrencia, min, max;
  const char* descricao;
  rtl::Variant (*valor)(const TEndereco&);
};

int NumeroDaObraTecnos(const std::string& ATexto);

const ElementoObra kEnderecoDaObra[] = {
    {"EstadoObra", tcStr, 1, 1, 2, "UF da Obra", [](const TEndereco& e) { return rtl::Variant(e.UF); }},
    {"CidadeObra", tcStr, 1, 1, 7, "Municipio da Obra",
     [](const TEndereco& e) { return rtl::Variant(foundation::FiltrarDigitos(e.CodigoMunicipio)); }},
    {"EnderecoObra", tcStr, 0, 1, 125, "Endereco da Obra", [](const TEndereco& e) { return rtl::Variant(e.Endereco); }},
    {"NumeroObra", tcInt, 1, 1, 10, "Numero da Obra",
     [](const TEndereco& e) { return rtl::Variant(NumeroDaObraTecnos(e.Numero)); }},
    {"BairroObra", tcStr, 1, 1, 60, "Bairro da Obra", [](const TEndereco& e) { return rtl::Variant(e.Bairro); }},
    {"CepObra", tcStr, 1, 1, 8, "CEP da Obra",
     [](const TEndereco& e) { return rtl::Variant(foundation::FiltrarDigitos(e.CEP)); }},
    {"ComplementoObra", tcStr, 1, 1, 60, "Complemento da Obra",
     [](const TEndereco& e) { return rtl::Variant(e.Complemento); }},
};

// The work's number goes as a whole number: a blank one is 0; any other text is refused naming the
// form's key, never sent as 0.
int NumeroDaObraTecnos(const std::string& ATexto) {
  const std::optional<int64_t> valor = dfe::InteiroEstritoDoTexto(ATexto);
  if (!valor) foundation::ErroInteiroDoIni("ConstrucaoCivil", "Numero", ATexto);
  return static_cast<int>(*valor);
}

}  // namespace

void TNFSeW_Tecnos201::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv2::AjustarOpcoesGravacao();
  FormatoEmissao = tcDatHor;
  FormatoCompetencia = tcDatHor;
  FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
  FormatoAliq = tcDe2;
  for (int32_t TNFSeW_ABRASFv2::* opcao :
       {&WTecnos::NrOcorrValorPis, &WTecnos::NrOcorrValorCofins, &WTecnos::NrOcorrValorInss, &WTecnos::NrOcorrValorIr,
        &WTecnos::NrOcorrValorCsll, &WTecnos::NrOcorrValorIss, &WTecnos::NrOcorrAliquota, &WTecnos::NrOcorrDescIncond,
        &WTecnos::NrOcorrDescCond, &WTecnos::NrOcorrValorDeducoes, &WTecnos::NrOcorrOutrasRet, &WTecnos::NrOcorrBaseCalcCRS,
        &WTecnos::NrOcorrIrrfInd, &WTecnos::NrOcorrRespRetencao, &WTecnos::NrOcorrCodigoPaisServico, &WTecnos::NrOcorrCodigoPaisTomador,
        &WTecnos::NrOcorrComplTomador, &WTecnos::NrOcorrInscMunTomador, &WTecnos::NrOcorrRazaoSocialPrest,
        &WTecnos::NrOcorrRazaoSocialInterm, &WTecnos::NrOcorrInscEstInter, &WTecnos::NrOcorrNaturezaOperacao,
        &WTecnos::NrOcorrRegimeEspecialTributacao, &WTecnos::NrOcorrPercCargaTrib, &WTecnos::NrOcorrValorCargaTrib,
        &WTecnos::NrOcorrPercCargaTribMun, &WTecnos::NrOcorrValorCargaTribMun, &WTecnos::NrOcorrPercCargaTribEst,
        &WTecnos::NrOcorrValorCargaTribEst, &WTecnos::NrOcorrOutrasInformacoes, &WTecnos::NrOcorrTipoNota, &WTecnos::NrOcorrSiglaUF,
        &WTecnos::NrOcorrIdCidade, &WTecnos::NrOcorrEspDoc, &WTecnos::NrOcorrSerieTal, &WTecnos::NrOcorrFormaPag,
        &WTecnos::NrOcorrNumParcelas}) {
    this->*opcao = 1;
  }
  NrOcorrInscEstTomador_1 = 0;
  GerarTagServicos = false;
  CamposDeclaracao.Remover({"ServicosAdicionais", "EventoAposConstrucaoCivil", "EventoAposIncentivoFiscal",
                            "InformacoesComplementares", "Producao", "DataPagamento", "ValoresServico", "Quartos"});
  // Dates may be written with their time: up to 19 characters, so a date-time raises no alert.
  CamposDeclaracao.Campo("Competencia").Max = 19;
  CamposDeclaracao.InserirApos("Tomador", {.Chave = "DataFatoGerador", .Tag = "DataFatoGerador", .Id = "#5",
                                           .Tipo = tcDatHor, .Min = 10, .Max = 19,
                                           .Valor = [](TNFSeW_ABRASFv2& e) {
                                             return rtl::VarFromDateTime(e.NFSe->DataFatoGerador);
                                           },
                                           .Descricao = "Data do Fato Gerador"});
  CamposEndereco.Remover({"Cep_2", "CidadeNome"});
}

void TNFSeW_Tecnos201::DefinirIdDeclaracao() {
  NFSe->InfID.ID = "1" + foundation::FiltrarDigitos(NFSe->Prestador.IdentificacaoPrestador.CpfCnpj) +
                   foundation::PreencherComZeros(foundation::FiltrarDigitos(NFSe->IdentificacaoRps.Numero), 16);
}

std::string TNFSeW_Tecnos201::ObterNameSpaceRps() { return Owner().ConfigMsgDados().XmlRps.xmlns; }

TNFSeWClass::TNode TNFSeW_Tecnos201::GravarInfDeclaracaoPrestacaoServico() {
  TNode no = TNFSeW_ABRASFv2::GravarInfDeclaracaoPrestacaoServico();
  // The inner RPS group named the note after the RPS: the note keeps the Id of its declaration,
  // the element the signature refers to.
  DefinirIdDeclaracao();
  TNode declaracao = NovoElemento("tcDeclaracaoPrestacaoServico");
  declaracao->AppendChild(std::move(no));
  return declaracao;
}

// ---- Service ---------------------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_Tecnos201::GravarValores() {
  TNode no = NovoElemento("tcDadosServico");
  const TDadosServico& s = NFSe->Servico;
  IOrvoNFSeXProvider& p = Owner();
  const auto ocorr = [](int32_t valor) { return static_cast<int16_t>(valor); };
  const auto anexar = [&](TNode filho) {
    if (filho) no->AppendChild(std::move(filho));
  };
  anexar(GravarValoresTecnos());
  anexar(GerarCampo(tcStr, "#21", "IssRetido", 1, 1, ocorr(NrOcorrIssRetido),
                    p.SituacaoTributariaToStr(s.Valores.IssRetido), "ISS Retido"));
  anexar(GerarCampo(tcStr, "#22", "ResponsavelRetencao", 1, 1, ocorr(NrOcorrRespRetencao),
                    p.ResponsavelRetencaoToStr(s.ResponsavelRetencao), "Responsavel pela Retencao"));
  anexar(GerarCampo(tcStr, "#29", "ItemListaServico", 1, 5, ocorr(NrOcorrItemListaServico),
                    AplicarFormatoItemServico(s.ItemListaServico, FormatoItemListaServico), "Item da Lista de Servico"));
  anexar(GerarCampo(tcStr, "#30", "CodigoCnae", 1, 7, 1, foundation::FiltrarDigitos(s.CodigoCnae), "Codigo CNAE"));
  anexar(GerarCampo(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0, s.CodigoTributacaoMunicipio,
                    "Codigo de Tributacao do Municipio"));
  anexar(GerarCampo(tcStr, "#32", "Discriminacao", 1, 2000, 1, ComQuebraDoProvedor(s.Discriminacao),
                    "Discriminacao do Servico"));
  anexar(GerarCampo(tcStr, "#33", "CodigoMunicipio", 1, 7, 1, foundation::FiltrarDigitos(s.CodigoMunicipio),
                    "Codigo do Municipio da Prestacao"));
  anexar(GerarCampo(tcInt, "#34", "CodigoPais", 4, 4, 1, s.CodigoPais, "Codigo do Pais"));
  // A country left at 0 is Brazil, as everywhere in the layout.
  if (s.CodigoPais != 0 && s.CodigoPais != kPaisBrasilTecnos)
    anexar(GerarCampo(tcInt, "#34", "CodigoPaisPrestacao", 4, 4, 1, s.CodigoPais, "Codigo do Pais da Prestacao"));
  anexar(GerarCampo(tcStr, "#36", "ExigibilidadeISS", 1, 1, 1, p.ExigibilidadeISSToStr(s.ExigibilidadeISS),
                    "Exigibilidade ISS"));
  anexar(GerarCampo(tcInt, "#38", "MunicipioIncidencia", 7, 7, ocorr(NrOcorrMunIncid), s.MunicipioIncidencia,
                    "Municipio de Incidencia"));
  anexar(GerarCampo(tcStr, "#39", "NumeroProcesso", 1, 30, 1, s.NumeroProcesso, "Numero do Processo"));
  anexar(GerarCampo(tcStr, "#40", "xPed", 1, 999, 0, s.xPed, "Numero do Pedido"));
  anexar(GerarCampo(tcStr, "#41", "nItemPed", 1, 999, 0, s.nItemPed, "Item do Pedido"));
  anexar(GerarCampo(tcStr, "#42", "CodigoNBS", 1, 30, 0, s.CodigoNBS, "Codigo NBS"));
  anexar(GerarCampo(tcStr, "#43", "CodigoServicoNacional", 1, 30, 0, s.CodigoServicoNacional,
                    "Codigo do Servico Nacional"));
  anexar(GravarComercioExterior());
  return no;
}

TNFSeWClass::TNode TNFSeW_Tecnos201::GravarValoresTecnos() {
  TNode no = TNFSeW_ABRASFv2::GravarValores();
  const Tvalorestrib& v = NFSe->IBSCBS.valores;
  for (const IbsCbsTecnos& c : kIbsCbsTecnos) {
    if (v.*c.valor == 0) continue;
    if (TNode campo = GerarCampo(tcDe2, "#28", c.tag, 1, c.max, 1, v.*c.valor, c.tag)) no->AppendChild(std::move(campo));
  }
  return no;
}

TNFSeWClass::TNode TNFSeW_Tecnos201::GravarComercioExterior() {
  const TComExterior& c = NFSe->Servico.comExt;
  if (c.tpMoeda < 1) return nullptr;
  TNode no = NovoElemento("ComercioExterior");
  const auto anexar = [&](TNode filho) {
    if (filho) no->AppendChild(std::move(filho));
  };
  anexar(GerarCampo(tcStr, "#44", "ModoPrestacao", 1, 1, 1, mdPrestacaoParaStr(c.mdPrestacao), "Modo de Prestacao"));
  anexar(GerarCampo(tcStr, "#45", "VinculoPrestacao", 1, 1, 1, vincPrestParaStr(c.vincPrest), "Vinculo da Prestacao"));
  anexar(GerarCampo(tcStr, "#46", "TipoMoeda", 3, 3, 1, foundation::PreencherComZeros(std::to_string(c.tpMoeda), 3),
                    "Tipo da Moeda"));
  anexar(GerarCampo(tcDe2, "#47", "ValorServicoMoeda", 1, 15, 1, c.vServMoeda, "Valor do Servico na Moeda"));
  anexar(GerarCampo(tcStr, "#48", "MecanismoApoioPrestador", 2, 2, 1, mecAFComexPParaStr(c.mecAFComexP),
                    "Mecanismo de Apoio do Prestador"));
  anexar(GerarCampo(tcStr, "#49", "MecanismoApoioTomador", 2, 2, 1, mecAFComexTParaStr(c.mecAFComexT),
                    "Mecanismo de Apoio do Tomador"));
  anexar(GerarCampo(tcStr, "#50", "MovimentacaoTemporariaBens", 1, 1, 1, MovTempBensParaStr(c.movTempBens),
                    "Movimentacao Temporaria de Bens"));
  anexar(GerarCampo(tcStr, "#51", "NumeroDeclaracaoImportacao", 1, 12, 0, c.nDI, "Numero da Declaracao de Importacao"));
  anexar(GerarCampo(tcStr, "#52", "NumeroRegistroExportacao", 1, 12, 0, c.nRE, "Numero do Registro de Exportacao"));
  anexar(GerarCampo(tcInt, "#53", "EnviarMdic", 1, 1, 1, c.mdic, "Enviar ao MDIC"));
  return no;
}

// ---- Taker's address ---------------------------------------------------------------------------------

// ---- Construction work ----------------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_Tecnos201::GravarConstrucaoCivil() {
  const TDadosConstrucaoCivil& cc = NFSe->ConstrucaoCivil;
  if (rtl::Trim(cc.LocalConstrucao).empty() && rtl::Trim(cc.CodigoObra).empty() && rtl::Trim(cc.Art).empty())
    return nullptr;
  TNode no = NovoElemento("ConstrucaoCivil");
  const auto anexar = [&](TNode filho) {
    if (filho) no->AppendChild(std::move(filho));
  };
  anexar(GerarCampo(tcStr, "#51", "LocalConstrucao", 1, 50, 1, cc.LocalConstrucao, "Local da Construcao"));
  anexar(GerarCampo(tcStr, "#51", "CodigoObra", 1, 15, 1, cc.CodigoObra, "Codigo da Obra"));
  anexar(GerarCampo(tcStr, "#52", "Art", 1, 15, 1, cc.Art, "Art"));
  // The layout's own yes/no code, made here from the note's option: always a number.
  const int reforma = static_cast<int>(dfe::InteiroEstritoDoTexto(Owner().SimNaoToStr(cc.ReformaCivil)).value_or(0));
  anexar(GerarCampo(tcInt, "#52", "ReformaCivil", 1, 15, 1, reforma, "Reforma Civil"));
  anexar(GerarCampo(tcInt, "#52", "Cib", 1, 50, 0, cc.Cib, "Cadastro Imobiliario Brasileiro"));
  for (const ElementoObra& o : kEnderecoDaObra)
    anexar(GerarCampo(o.tipo, "#53", o.tag, o.min, o.max, o.ocorrencia, o.valor(cc.Endereco), o.descricao));
  return no;
}

}  // namespace orvo::nfse
