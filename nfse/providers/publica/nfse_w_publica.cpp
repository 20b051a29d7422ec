// nfse/providers/publica/nfse_w_publica.cpp — Publica's additions to the ABRASF 1.00 RPS and the
// reading of its payment condition and construction work.
#include "nfse/providers/publica/nfse_w_publica.h"

#include <cctype>

#include "foundation/util_strings.h"
#include "nfse/codes/pais_moeda.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using enum TOrvoTipoCampo;

namespace {

constexpr int kMaximoParcelasPublica = 10;

void AnexarPublica(dfe::TOrvoXmlNode& ANo, TNFSeWClass::TNode AFilho) { ANo.AppendChild(std::move(AFilho)); }

// The recipient's kind: "3" with a foreign tax number; else by the letters and digits of the
// document: "0" none, "1" a CPF (up to eleven), "2" a CNPJ.
std::string TipoDestinatarioPublica(const TDadosdaPessoa& ADest) {
  if (!ADest.NIF.empty()) return "3";
  size_t tamanho = 0;
  for (const unsigned char c : rtl::Trim(ADest.CNPJCPF))
    if (std::isalnum(c)) ++tamanho;
  if (tamanho == 0) return "0";
  return tamanho <= 11 ? "1" : "2";
}

bool CSTComAliquotasPublica(TCST ACST) { return ACST == TCST::cst04 || ACST == TCST::cst06; }

}  // namespace

void TNFSeW_Publica::AjustarOpcoesGravacao() {
  TNFSeW_ABRASFv1::AjustarOpcoesGravacao();
  DivAliq100 = !Owner().ConfigGeral().Params.TemParametro("NaoDividir100");
  NrOcorrCodigoCnae = -1;
  NrOcorrCodTribMun = -1;
  NrOcorrInformacoesComplemetares = 0;
  NrOcorrRegimeEspecialTributacao = -1;
  using W = TNFSeW_ABRASFv1;
  // The lists belong to this writer: the writer they are written with is this class.
  CamposServico.Acrescentar({.Chave = "CodigoMunicipioLocalPrestacao", .Tag = "CodigoMunicipioLocalPrestacao",
                             .Id = "#1", .Tipo = tcInt, .Min = 7, .Max = 7,
                             .Valor = [](W& e) -> rtl::Variant { return e.NFSe->Servico.CodigoMunicipioLocalPrestacao; }});
  CamposServico.Acrescentar({.Chave = "CodigoPais", .Tag = "CodigoPais", .Id = "#1", .Tipo = tcInt, .Min = 4, .Max = 4,
                             .Valor = [](W& e) -> rtl::Variant { return e.NFSe->Prestador.Endereco.CodigoPais; },
                             .Descricao = "Código do País"});
  CamposServico.Acrescentar({.Chave = "cNBS", .Tag = "cNBS", .Id = "#1", .Max = 10,
                             .Valor = [](W& e) -> rtl::Variant { return e.NFSe->Servico.CodigoNBS; }});
  CamposServico.Acrescentar({.Chave = "comExt", .Escrever = [](W& e, dfe::TOrvoXmlNode& no) {
                               no.AppendChild(static_cast<TNFSeW_Publica&>(e).GravarComExt());
                             }});
  CamposValores.Acrescentar({.Chave = "UnidadeServico", .Tag = "UnidadeServico", .Id = "#1", .Max = 5,
                             .Valor = [](W& e) -> rtl::Variant { return e.NFSe->Servico.Valores.UnidadeServico; }});
  CamposValores.Acrescentar({.Chave = "TributosFederais", .Escrever = [](W& e, dfe::TOrvoXmlNode& no) {
                               no.AppendChild(static_cast<TNFSeW_Publica&>(e).GravarTributosFederais());
                             }});
  CamposValores.Acrescentar({.Chave = "TribMun", .Escrever = [](W& e, dfe::TOrvoXmlNode& no) {
                               no.AppendChild(static_cast<TNFSeW_Publica&>(e).GravarTribMun());
                             }});
  // The taker's address: "Cep" before "CodigoPais", the municipality's name last.
  CamposEndereco.MoverAntes("Cep", "CodigoPais");
  CamposEndereco.Acrescentar({.Chave = "Municipio", .Tag = "Municipio", .Id = "#46", .Max = 60,
                              .Valor = [](W& e) -> rtl::Variant { return e.NFSe->Tomador.Endereco.xMunicipio; },
                              .Descricao = "Bairro"});
}

// ---- Service and values ----------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_Publica::GravarComExt() {
  const TComExterior& c = NFSe->Servico.comExt;
  if (c.tpMoeda < 1) return nullptr;
  TNode no = NovoElemento("comExt");
  const auto campo = [&](TOrvoTipoCampo tipo, const char* tag, int16_t min, int16_t max, int16_t ocorrencia,
                         const rtl::Variant& valor) {
    AnexarPublica(*no, GerarCampo(tipo, "#1", tag, min, max, ocorrencia, valor, ""));
  };
  campo(tcStr, "mdPrestacao", 1, 1, 1, mdPrestacaoParaStr(c.mdPrestacao));
  campo(tcStr, "vincPrest", 1, 1, 1, vincPrestParaStr(c.vincPrest));
  campo(tcInt, "tpMoeda", 3, 3, 1, CodigoMoedaBacenParaISO(c.tpMoeda));
  campo(tcDe2, "vServMoeda", 1, 15, 1, c.vServMoeda);
  campo(tcStr, "mecAFComexP", 2, 2, 1, mecAFComexPParaStr(c.mecAFComexP));
  campo(tcStr, "mecAFComexT", 2, 2, 1, mecAFComexTParaStr(c.mecAFComexT));
  campo(tcStr, "movTempBens", 1, 1, 1, MovTempBensParaStr(c.movTempBens));
  campo(tcStr, "nDI", 1, 12, 0, c.nDI);
  campo(tcStr, "nRE", 1, 12, 0, c.nRE);
  campo(tcInt, "mdic", 1, 1, 1, c.mdic);
  return no;
}

TNFSeWClass::TNode TNFSeW_Publica::GravarTributosFederais() {
  const TtribFed& t = NFSe->Servico.Valores.tribFed;
  if (t.vRetCP <= 0 && t.vRetIRRF <= 0 && t.vRetCSLL <= 0 && t.CST == TCST::cstVazio) return nullptr;
  TNode no = NovoElemento("TributosFederais");
  if (t.CST != TCST::cstVazio) AnexarPublica(*no, GravarPisCofins());
  return no;
}

TNFSeWClass::TNode TNFSeW_Publica::GravarPisCofins() {
  const TtribFed& t = NFSe->Servico.Valores.tribFed;
  TNode no = NovoElemento("PisCofins");
  AnexarPublica(*no, GerarCampo(tcStr, "#1", "CST", 2, 2, 1, CSTParaStr(t.CST), ""));
  const bool comAliquotas = CSTComAliquotasPublica(t.CST);
  if (t.vBCPisCofins <= 0 && t.pAliqPis <= 0 && t.pAliqCofins <= 0 && t.vPis <= 0 && t.vCofins <= 0 && !comAliquotas)
    return no;
  const int16_t aliquotas = comAliquotas ? 1 : 0;
  AnexarPublica(*no, GerarCampo(tcDe2, "#1", "ValorBaseCalculoPisCofins", 1, 15, 0, t.vBCPisCofins, ""));
  AnexarPublica(*no, GerarCampo(tcDe2, "#1", "PercentualAliquotaPis", 1, 5, aliquotas, t.pAliqPis, ""));
  AnexarPublica(*no, GerarCampo(tcDe2, "#1", "PercentualAliquotaCofins", 1, 5, aliquotas, t.pAliqCofins, ""));
  AnexarPublica(*no, GerarCampo(tcStr, "#1", "TipoRetencaoPisCofins", 1, 1, 0,
                                tpRetPisCofinsParaStr(t.tpRetPisCofins), ""));
  return no;
}

TNFSeWClass::TNode TNFSeW_Publica::GravarTribMun() {
  const TtribMun& t = NFSe->Servico.Valores.tribMun;
  if (t.tribISSQN != TtribISSQN::tiImunidade) return nullptr;
  TNode no = NovoElemento("tribMun");
  AnexarPublica(*no, GerarCampo(tcStr, "#1", "tpImunidade", 1, 1, 0, tpImunidadeParaStr(t.tpImunidade), ""));
  return no;
}

// ---- Taker's address ---------------------------------------------------------------------------------

// ---- Recipient and property --------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_Publica::GravarDestinatario() {
  const TDadosdaPessoa& d = NFSe->IBSCBS.dest;
  if (d.xNome.empty()) return nullptr;
  TNode no = NovoElemento("Destinatario");
  AnexarPublica(*no, GerarCampo(tcStr, "#1", "TipoDestinatario", 1, 1, 0, TipoDestinatarioPublica(d), ""));
  if (!d.CNPJCPF.empty())
    AnexarPublica(*no, GerarCampo(tcStr, "#1", "Identificacao", 1, 14, 1, d.CNPJCPF, ""));
  else if (!d.NIF.empty())
    AnexarPublica(*no, GerarCampo(tcStr, "#1", "Identificacao", 1, 20, 1, d.NIF, ""));
  AnexarPublica(*no, GerarCampo(tcStr, "#1", "TipoServico", 1, 1, 0, d.TipoServico, ""));
  AnexarPublica(*no, GerarCampo(tcStr, "#1", "Nome", 1, 300, 1, d.xNome, ""));
  AnexarPublica(*no, GerarCampo(tcStr, "#1", "Fone", 6, 20, 0, d.fone, ""));
  AnexarPublica(*no, GerarCampo(tcStr, "#1", "Email", 1, 80, 0, d.email, ""));
  AnexarPublica(*no, GravarEnderecoDestinatario());
  return no;
}

// The address group the recipient and the property share: every child optional.
struct TNFSeW_Publica::TEnderecoPublica {
  const std::string& cep;
  const std::string& logradouro;
  const std::string& numero;
  const std::string& bairro;
  const std::string& complemento;
  int32_t pais;
  const std::string& uf;
  const std::string& municipio;
  int32_t codigoMunicipio;
};

TNFSeWClass::TNode TNFSeW_Publica::GravarEnderecoPublica(const TEnderecoPublica& e) {
  TNode no = NovoElemento("Endereco");
  const auto campo = [&](TOrvoTipoCampo tipo, const char* tag, int16_t min, int16_t max, const rtl::Variant& valor) {
    AnexarPublica(*no, GerarCampo(tipo, "#1", tag, min, max, 0, valor, ""));
  };
  campo(tcStr, "Cep", 8, 8, e.cep);
  campo(tcStr, "Logradouro", 1, 255, e.logradouro);
  campo(tcStr, "Numero", 1, 60, e.numero);
  campo(tcStr, "Bairro", 1, 60, e.bairro);
  campo(tcStr, "Complemento", 1, 156, e.complemento);
  campo(tcInt, "CodigoPais", 4, 4, e.pais);
  campo(tcStr, "Uf", 2, 2, e.uf);
  campo(tcStr, "DescricaoMunicipio", 1, 100, e.municipio);
  campo(tcInt, "CodigoMunicipio", 7, 7, e.codigoMunicipio);
  return no;
}

TNFSeWClass::TNode TNFSeW_Publica::GravarEnderecoDestinatario() {
  const Tender& e = NFSe->IBSCBS.dest.ender;
  if (e.endNac.CEP.empty() && e.endExt.cEndPost.empty()) return nullptr;
  return GravarEnderecoPublica({e.endNac.CEP, e.xLgr, e.nro, e.xBairro, e.xCpl, e.endExt.cPais, e.UF,
                                       e.DescricaoMunicipio, e.endNac.cMun});
}

TNFSeWClass::TNode TNFSeW_Publica::GravarImovel() {
  const TDadosimovel& i = NFSe->IBSCBS.imovel;
  if (i.cCIB.empty() && i.ender.CEP.empty() && i.ender.endExt.cEndPost.empty()) return nullptr;
  TNode no = NovoElemento("Imovel");
  AnexarPublica(*no, GerarCampo(tcStr, "#1", "TipoImovel", 1, 1, 0, i.ender.endExt.cEndPost.empty() ? "1" : "2", ""));
  AnexarPublica(*no, GerarCampo(tcStr, "#1", "InscImob", 1, 30, 0, i.inscImobFisc, ""));
  AnexarPublica(*no, GerarCampo(tcStr, "#1", "CIB", 1, 8, 0, i.cCIB, ""));
  AnexarPublica(*no, GravarEnderecoImovel());
  return no;
}

TNFSeWClass::TNode TNFSeW_Publica::GravarEnderecoImovel() {
  const TenderImovel& e = NFSe->IBSCBS.imovel.ender;
  if (e.CEP.empty() && e.endExt.cEndPost.empty()) return nullptr;
  return GravarEnderecoPublica({e.CEP, e.xLgr, e.nro, e.xBairro, e.xCpl, e.endExt.cPais, e.UF,
                                       e.DescricaoMunicipio, e.CodigoMunicipio});
}

// ---- Payment condition ---------------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_Publica::GravarCondicaoPagamento() {
  if (NFSe->CondicaoPagamento.Parcelas.Count() == 0) return nullptr;
  TNode no = NovoElemento("CondicaoPagamento");
  for (TNode& parcela : GravarParcelas()) AnexarPublica(*no, std::move(parcela));
  return no;
}

std::vector<TNFSeWClass::TNode> TNFSeW_Publica::GravarParcelas() {
  const TParcelasCollection& parcelas = NFSe->CondicaoPagamento.Parcelas;
  std::vector<TNode> r;
  for (int i = 0; i < parcelas.Count(); ++i) {
    const TParcelasCollectionItem& p = *parcelas.Items(i);
    TNode no = NovoElemento("Parcelas");
    AnexarPublica(*no, GerarCampo(tcStr, "#53", "Condicao", 1, 15, 1, Owner().CondicaoPagToStr(p.Condicao),
                                  "Forma de Pagamento"));
    AnexarPublica(*no, GerarCampo(tcStr, "#54", "Parcela", 1, 3, 1, p.Parcela, "Numero da Parcela"));
    AnexarPublica(*no, GerarCampo(tcDe2, "#55", "Valor", 1, 18, 1, p.Valor, "Valor da Parcela"));
    AnexarPublica(*no, GerarCampo(tcDat, "#56", "DataVencimento", 10, 10, 1, rtl::VarFromDateTime(p.DataVencimento),
                                  "Data de vencimento"));
    r.push_back(std::move(no));
  }
  if (parcelas.Count() > kMaximoParcelasPublica)
    RegistrarAlerta("#54", "Parcelas", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " +
                        std::to_string(kMaximoParcelasPublica));
  return r;
}

// ---- Construction work ----------------------------------------------------------------------------------

TNFSeWClass::TNode TNFSeW_Publica::GravarConstrucaoCivil() {
  const TDadosConstrucaoCivil& c = NFSe->ConstrucaoCivil;
  if (c.Tipo != 1 && c.Tipo != 2) return nullptr;
  const TEndereco& e = c.Endereco;
  const bool temRua = !rtl::Trim(e.Endereco).empty();
  TNode no = NovoElemento("ConstrucaoCivil");
  AnexarPublica(*no, GerarCampo(tcStr, "#51", "TipoIdentificacaoObra", 1, 1, 1, std::to_string(c.Tipo),
                                "Tipo Identificação Obra"));
  if (c.Tipo == 2 && !rtl::Trim(c.CodigoObra).empty())
    AnexarPublica(*no, GerarCampo(tcStr, "#52", "CodigoObra", 1, 15, 1, c.CodigoObra, "Código da Obra"));
  if (!rtl::Trim(c.Art).empty()) AnexarPublica(*no, GerarCampo(tcStr, "#53", "Art", 1, 15, 1, c.Art, "Arte"));
  if (c.Tipo == 1 && (!rtl::Trim(e.CEP).empty() || temRua)) {
    TNode completo = NovoElemento("EnderecoCompleto");
    const auto campo = [&](TOrvoTipoCampo tipo, const char* id, const char* tag, int16_t min, int16_t max,
                           int16_t ocorrencia, const rtl::Variant& valor, const char* descricao) {
      AnexarPublica(*completo, GerarCampo(tipo, id, tag, min, max, ocorrencia, valor, descricao));
    };
    campo(tcStr, "#60", "Cep", 8, 8, 1, e.CEP, "Cep do endereço da obra");
    campo(tcStr, "#61", "Logradouro", 1, 125, 1, e.Endereco, "Endereço da obra");
    campo(tcStr, "#62", "Numero", 1, 10, 1, e.Numero, "Número do endereço da obra");
    campo(tcStr, "#63", "Bairro", 1, 60, 1, e.Bairro, "Bairro do endereço da obra");
    campo(tcStr, "#64", "CodigoMunicipio", 1, 7, 1, e.CodigoMunicipio, "Código do município da obra");
    campo(tcStr, "#65", "Complemento", 0, 60, 0, e.Complemento, "Complemento do endereço da obra");
    campo(tcStr, "#66", "Uf", 2, 2, 1, e.UF, "UF do endereço da obra");
    campo(tcInt, "#67", "CodigoPais", 4, 4, 0, e.CodigoPais, "Código do País");
    AnexarPublica(*no, std::move(completo));
  }
  if (temRua) AnexarPublica(*no, GerarCampo(tcStr, "#53", "Endereco", 1, 100, 1, e.Endereco, "Arte"));
  if (!rtl::Trim(c.inscImobFisc).empty())
    AnexarPublica(*no, GerarCampo(tcStr, "#54", "Cib", 1, 60, 1, c.inscImobFisc, "Inscricao imobiliária da obra"));
  return no;
}

// ---- Reader ----------------------------------------------------------------------------------------------

void TNFSeR_Publica::ExtrairInfNfse(TNode ANode) {
  TNFSeR_ABRASFv1::ExtrairInfNfse(ANode);
  if (TNode inf = ANode ? ANode->Childrens().FindAnyNs("InfNfse") : nullptr) ExtrairCondicaoPagamento(inf);
}

void TNFSeR_Publica::ExtrairCondicaoPagamento(TNode ANode) {
  if (!ANode) return;
  const TNode grupo = ANode->Childrens().FindAnyNs("CondicaoPagamento");
  if (!grupo) return;
  TParcelasCollection& parcelas = NFSe->CondicaoPagamento.Parcelas;
  for (const dfe::TOrvoXmlNode* no : grupo->Childrens().FindAllAnyNs("Parcelas")) {
    TParcelasCollectionItem& p = *parcelas.New();
    bool ok = false;
    p.Condicao = Owner().StrToCondicaoPag(ok, rtl::VarToStr(ObterConteudo(no->Childrens().FindAnyNs("Condicao"), tcStr)));
    p.Parcela = rtl::VarToStr(ObterConteudo(no->Childrens().FindAnyNs("Parcela"), tcStr));
    p.Valor = rtl::VarToDouble(ObterConteudo(no->Childrens().FindAnyNs("Valor"), tcDe2));
    p.DataVencimento = rtl::VarToDateTime(ObterConteudo(no->Childrens().FindAnyNs("DataVencimento"), tcDat));
  }
}

void TNFSeR_Publica::ExtrairConstrucaoCivil(TNode ANode) {
  if (!ANode) return;
  const TNode grupo = ANode->Childrens().FindAnyNs("ConstrucaoCivil");
  if (!grupo) return;
  TDadosConstrucaoCivil& c = NFSe->ConstrucaoCivil;
  const auto texto = [this](TNode pai, const char* nome) {
    return rtl::VarToStr(ObterConteudo(pai->Childrens().FindAnyNs(nome), tcStr));
  };
  c.Tipo = static_cast<int32_t>(rtl::VarToInt64(ObterConteudo(grupo->Childrens().FindAnyNs("TipoIdentificacaoObra"), tcInt)));
  c.CodigoObra = texto(grupo, "CodigoObra");
  c.Art = texto(grupo, "Art");
  if (const TNode e = grupo->Childrens().FindAnyNs("EnderecoCompleto")) {
    c.Endereco.CEP = texto(e, "Cep");
    c.Endereco.Endereco = texto(e, "Logradouro");
    c.Endereco.Numero = texto(e, "Numero");
    c.Endereco.Bairro = texto(e, "Bairro");
    c.Endereco.CodigoMunicipio = texto(e, "CodigoMunicipio");
    c.Endereco.Complemento = texto(e, "Complemento");
    c.Endereco.UF = texto(e, "Uf");
    c.Endereco.CodigoPais = static_cast<int32_t>(rtl::VarToInt64(ObterConteudo(e->Childrens().FindAnyNs("CodigoPais"), tcInt)));
  }
  c.inscImobFisc = texto(grupo, "Cib");
}

void TNFSeR_Publica::LerSecaoParcelas(const rtl::TMemIniFile& AINIRec) { LerParcelasNumeradas(AINIRec); }

}  // namespace orvo::nfse
