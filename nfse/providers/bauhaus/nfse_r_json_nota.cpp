// nfse/providers/bauhaus/nfse_r_json_nota.cpp — reading the JSON and INI notes of the REST
// providers.
#include "nfse/providers/bauhaus/nfse_r_json_nota.h"

#include <cstdio>
#include <stdexcept>

#include "foundation/json.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "nfse/internal/nfse_ini_campos.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

using foundation::TOrvoJSONObject;

// The digits of the document left-filled with "0" to ATamanho (a longer one keeps its first
// ATamanho); an empty document stays empty.
std::string DocumentoComZerosBauhaus(const std::string& ADocumento, size_t ATamanho) {
  std::string d = foundation::FiltrarDigitos(ADocumento);
  if (d.empty()) return d;
  if (d.size() >= ATamanho) return d.substr(0, ATamanho);
  return std::string(ATamanho - d.size(), '0') + d;
}

// The object member, or nothing when it is missing or not an object.
TOrvoJSONObject* ObjetoDaNotaBauhaus(TOrvoJSONObject& AObj, std::string_view ANome) {
  return AObj.IsJSONObject(ANome) ? AObj.GetAsJSONObject(ANome) : nullptr;
}

// A code of the note that is none of the layout's stops the reading naming its member, in the
// shape the JSON readers give a member that is no number.
[[noreturn]] void CodigoInvalidoBauhaus(std::string_view AMembro, const std::string& ATexto) {
  throw EOrvoNFSeCampoInvalido("Campo " + std::string(AMembro) + " com conteúdo inválido: \"" + ATexto + "\"");
}

// "IssRetido": "S" withheld, "N" not.
TnfseSituacaoTributaria IssRetidoBauhaus(const std::string& ATexto) {
  if (ATexto == "N") return TnfseSituacaoTributaria::stNormal;
  if (ATexto != "S") CodigoInvalidoBauhaus("IssRetido", ATexto);
  return TnfseSituacaoTributaria::stRetencao;
}

// A text of the INI form: UTF-8 as it stands, other bytes read as Windows-1252.
std::string TextoIniBauhaus(const std::string& ATexto) {
  return rtl::IsValidUtf8(ATexto) ? ATexto : rtl::Cp1252ToUtf8(ATexto);
}

}  // namespace

TNFSeRNotaJson::TNFSeRNotaJson(IOrvoNFSeXProvider& AOwner, TFormaLeitorJson AForma)
    : TNFSeRClass(AOwner), FForma(AForma) {}

std::string TNFSeRNotaJson::T(const TJson& AObj, std::string_view ANome) const {
  return foundation::RemoverAcentuacao(AObj.GetAsString(ANome));
}

std::string TNFSeRNotaJson::ComQuebras(const std::string& ATexto) const {
  if (FQuebradeLinha.empty()) return ATexto;
  return foundation::SubstituirTextoRapido(ATexto, FQuebradeLinha, "\r\n", true, FForma.QuebraIgnoraCaixa);
}

bool TNFSeRNotaJson::LerXml() {
  if (Arquivo.empty()) throw std::runtime_error("Arquivo Json não carregado.");
  CarregarIniParamsTab(true);
  const std::string texto = foundation::RemoverAcentuacao(Arquivo);
  const bool lido = texto.find("DadosNfse") != std::string::npos ? LerJsonNfse(texto) : LerJsonRps(texto);
  if (FForma.CopiarTpXml) NFSe->tpXML = tpXML;
  if (lido) ExtrairItensDaDiscriminacao(NFSe->Servico.Discriminacao);
  return lido;
}

bool TNFSeRNotaJson::LerJsonNfse(const std::string& ATexto) { return LerJson(ATexto, true); }

bool TNFSeRNotaJson::LerJsonRps(const std::string& ATexto) { return LerJson(ATexto, false); }

bool TNFSeRNotaJson::LerJson(const std::string& ATexto, bool ANfse) {
  tpXML = ANfse ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
  auto json = TOrvoJSONObject::Parse(ATexto);
  TJson* dados = ObjetoDaNotaBauhaus(*json, ANfse ? "DadosNfse" : "DadosNota");
  if (!dados) return false;
  LerComuns(*dados, ANfse);
  if (ANfse)
    LerPrestadorCompleto(ObjetoDaNotaBauhaus(*dados, "Prestador"));
  else if (TJson* p = ObjetoDaNotaBauhaus(*dados, "Prestador"))
    NFSe->Prestador.IdentificacaoPrestador.InscricaoMunicipal = T(*p, "InscricaoMunicipal");
  LerTomador(ObjetoDaNotaBauhaus(*dados, "Tomador"));
  LerRps(ObjetoDaNotaBauhaus(*dados, "Rps"));
  LerServicos(*dados);
  return true;
}

void TNFSeRNotaJson::LerComuns(TJson& AObj, bool ANfse) {
  TNFSe& n = *NFSe;
  n.Servico.CodigoMunicipio = T(AObj, "MunicipioPrestacao");
  if (!ANfse) {
    n.NaturezaOperacao = StrParaNaturezaOperacao(T(AObj, "NaturezaOperacao"));
    if (TJson* a = ObjetoDaNotaBauhaus(AObj, "Atividade")) {
      n.Servico.CodigoTributacaoMunicipio = T(*a, "Codigo");
      n.Servico.CodigoCnae = T(*a, "CodigoCnae");
      n.Servico.ItemListaServico = T(*a, "CodigoLc116");
      n.Servico.xItemListaServico = BuscarDescricaoServico(n.Servico.ItemListaServico);
    }
  } else {
    n.Numero = T(AObj, "NumeroNfse");
    n.CodigoVerificacao = T(AObj, "CodigoValidacao");
    n.Link = foundation::SubstituirTextoRapido(T(AObj, "LinkNfse"), "&amp;", "&");
    if (TJson* rps = ObjetoDaNotaBauhaus(AObj, "Rps")) n.SeriePrestacao = T(*rps, "Serie");
    n.DataEmissao = AObj.GetAsISODateTime("DataEmissao");
    n.Competencia = AObj.GetAsISODate("Competencia");
    if (ObjetoDaNotaBauhaus(AObj, "Cancelamento")) {
      // The situation as the city's query gives it ("1" in force, "2" cancelled) or as the layout's
      // codes (-8, -2); no situation leaves the note's as it was.
      n.Situacao = AObj.GetAsInteger("SituacaoNfse");
      const std::string situacao = T(AObj, "SituacaoNfse");
      if (n.Situacao == -8 || n.Situacao == 1) {
        n.SituacaoNfse = TStatusNFSe::snNormal;
      } else if (n.Situacao == -2 || n.Situacao == 2) {
        n.SituacaoNfse = TStatusNFSe::snCancelado;
        n.MotivoCancelamento = T(AObj, "Motivo");
      } else if (!rtl::Trim(situacao).empty()) {
        CodigoInvalidoBauhaus("SituacaoNfse", situacao);
      }
    }
  }
  n.OutrasInformacoes = ComQuebras(T(AObj, "Observacoes"));
  if (TJson* v = ObjetoDaNotaBauhaus(AObj, "Valores")) {
    // A note that does not say keeps what the note held.
    if (const std::string retido = T(AObj, "IssRetido"); !retido.empty()) n.Servico.Valores.IssRetido = IssRetidoBauhaus(retido);
    LerValores(*v);
  }
}

void TNFSeRNotaJson::LerValores(TJson& AObj) {
  TValores& v = NFSe->Servico.Valores;
  v.ValorServicos = AObj.GetAsFloat("ValorServicos");
  v.ValorDeducoes = AObj.GetAsFloat("ValorDeducoes");
  v.ValorPis = AObj.GetAsFloat("ValorPis");
  v.ValorCofins = AObj.GetAsFloat("ValorCofins");
  v.ValorInss = AObj.GetAsFloat("ValorInss");
  v.ValorIr = AObj.GetAsFloat("ValorIr");
  v.ValorCsll = AObj.GetAsFloat("ValorCsll");
  v.OutrasRetencoes = AObj.GetAsFloat("OutrasRetencoes");
  v.DescontoIncondicionado = AObj.GetAsFloat("DescontoIncondicionado");
  v.DescontoCondicionado = AObj.GetAsFloat("DescontoCondicionado");
  v.BaseCalculo = AObj.GetAsFloat("BaseCalculo");
  v.Aliquota = AObj.GetAsFloat("Aliquota");
  v.ValorIss = AObj.GetAsFloat("ValorIss");
  v.ValorTotalTributos = AObj.GetAsFloat("ValorTotalTributos");
  NFSe->ValorCredito = AObj.GetAsFloat("ValorCredito");
  CalcularTotais();
}

void TNFSeRNotaJson::CalcularTotais() {
  TValores& v = NFSe->Servico.Valores;
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.ValorLiquidoNfse = v.ValorServicos - (v.RetencoesFederais + v.ValorDeducoes + v.DescontoCondicionado +
                                          v.DescontoIncondicionado + v.ValorIssRetido);
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeRNotaJson::LerPrestadorCompleto(TJson* AObj) {
  if (!AObj) return;
  TDadosPrestador& p = NFSe->Prestador;
  p.RazaoSocial = T(*AObj, "RazaoSocial");
  p.NomeFantasia = T(*AObj, "NomeFantasia");
  p.IdentificacaoPrestador.CpfCnpj = DocumentoComZerosBauhaus(T(*AObj, "Cnpj"), 14);
  p.IdentificacaoPrestador.InscricaoMunicipal = T(*AObj, "InscricaoMunicipal");
  LerEnderecoEContato(*AObj, p.Endereco, p.Contato);
}

void TNFSeRNotaJson::LerEnderecoEContato(TJson& AObj, TEndereco& AEndereco, TContato& AContato) {
  if (TJson* e = ObjetoDaNotaBauhaus(AObj, "Endereco")) {
    AEndereco.Endereco = T(*e, "Logradouro");
    AEndereco.Numero = T(*e, "Numero");
    AEndereco.Complemento = T(*e, "Complemento");
    AEndereco.Bairro = T(*e, "Bairro");
    const std::string municipio = T(*e, "Municipio");
    AEndereco.CodigoMunicipio = municipio.empty() ? municipio : CompletarCodigoServico(municipio);
    std::string uf, nome;
    // The code is a number (written as one): a text that is none stops the reading naming it.
    if (!municipio.empty()) e->GetAsInteger("Municipio");
    int32_t codigo = 0;
    if (!rtl::TryStrToInt(AEndereco.CodigoMunicipio, codigo)) codigo = 0;
    LerMunicipioIbge(codigo, uf, nome);
    AEndereco.xMunicipio = nome;
    if (AEndereco.UF.empty()) AEndereco.UF = uf;
    AEndereco.CEP = T(*e, "Cep");
  }
  if (TJson* c = ObjetoDaNotaBauhaus(AObj, "Contato")) {
    AContato.Telefone = T(*c, "Telefone");
    AContato.Email = T(*c, "Email");
  }
}

void TNFSeRNotaJson::LerTomador(TJson* AObj) {
  if (!AObj) return;
  TDadosTomador& t = NFSe->Tomador;
  t.RazaoSocial = T(*AObj, "RazaoSocial");
  t.NomeFantasia = T(*AObj, "NomeFantasia");
  // "F" (or "1") a person, "J" (or "2") a company, "E" one abroad; another text stops the reading.
  const std::string tipo = T(*AObj, "TipoPessoa");
  const bool juridica = tipo == "J" || tipo == "2";
  const bool exterior = tipo == "E";
  if (!juridica && !exterior && tipo != "F" && tipo != "1" && !tipo.empty()) CodigoInvalidoBauhaus("TipoPessoa", tipo);
  // A taker abroad has a document of its country: its digits as they are.
  t.IdentificacaoTomador.CpfCnpj = exterior ? foundation::FiltrarDigitos(T(*AObj, "NrDocumento"))
                                            : DocumentoComZerosBauhaus(T(*AObj, "NrDocumento"), juridica ? 14 : 11);
  if (!juridica) t.IdentificacaoTomador.Tipo = exterior ? TTipoPessoa::tpPJforaPais : TTipoPessoa::tpPF;
  LerEnderecoEContato(*AObj, t.Endereco, t.Contato);
  if (juridica)
    t.IdentificacaoTomador.Tipo = t.Endereco.CodigoMunicipio == NFSe->Prestador.Endereco.CodigoMunicipio
                                      ? TTipoPessoa::tpPJdoMunicipio
                                      : TTipoPessoa::tpPJforaMunicipio;
}

void TNFSeRNotaJson::LerRps(TJson* AObj) {
  if (!AObj) return;
  TNFSe& n = *NFSe;
  n.DataEmissaoRps = AObj->GetAsISODate("DataEmissao");
  if (FForma.DataRpsNaNota) n.DataEmissao = n.DataEmissaoRps;
  n.IdentificacaoRps.Numero = T(*AObj, "Numero");
  n.IdentificacaoRps.Serie = T(*AObj, "Serie");
}

void TNFSeRNotaJson::LerServicos(TJson& AObj) {
  if (!AObj.IsJSONArray("Servicos")) return;
  foundation::TOrvoJSONArray* itens = AObj.GetAsJSONArray("Servicos");
  for (int i = 0; i < itens->Count(); ++i) {
    TJson* o = itens->GetItemAsJSONObject(i);
    TItemServicoCollectionItem* item = NFSe->Servico.ItemServico.New();
    item->Unidade = T(*o, "Unidade");
    item->Descricao = ComQuebras(T(*o, "Descricao"));
    item->Quantidade = o->GetAsFloat("Quantidade");
    item->ValorUnitario = static_cast<double>(o->GetAsCurrency("ValorUnitario")) / 10000.0;
    item->ValorTotal = item->ValorUnitario * item->Quantidade;
  }
}

// ---- INI form ----------------------------------------------------------------------------------

bool TNFSeRNotaJson::LerIni() {
  if (FForma.Ini == TFormaIniJson::Nenhuma) return TNFSeRClass::LerIni();
  rtl::TMemIniFile ini;
  foundation::CarregarIniDeArquivoOuTexto(Arquivo, ini);
  const bool nfse = ini.ReadString("IdentificacaoNFSe", "TipoXML", "") == "NFSE";
  tpXML = nfse ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
  if (nfse)
    LerIniNfseJson(ini);
  else
    LerIniRpsJson(ini);
  CalcularTotais();
  if (FForma.CopiarTpXml) NFSe->tpXML = tpXML;
  return true;
}

void TNFSeRNotaJson::LerIniNfseJson(const rtl::TMemIniFile& AIni) {
  TNFSe& n = *NFSe;
  const bool bauhaus = FForma.Ini == TFormaIniJson::Bauhaus;
  if (AIni.SectionExists("IdentificacaoNFSe")) {
    const char* s = "IdentificacaoNFSe";
    n.Numero = AIni.ReadString(s, "Numero", "");
    n.CodigoVerificacao = AIni.ReadString(s, "CodigoVerificacao", "");
    n.Link = AIni.ReadString(s, "Link", "");
    n.ValorCredito = foundation::DecimalDoFormularioIni(AIni, s, "ValorCredito", 0);
    n.SituacaoNfse = ini::CodigoDoIni(AIni, s, "StatusNFSe", "1", StrParaStatusNFSe);
    if (bauhaus) n.SeriePrestacao = AIni.ReadString(s, "SeriePrestacao", "");
  }
  if (AIni.SectionExists("NFSeCancelamento"))
    n.MotivoCancelamento = AIni.ReadString("NFSeCancelamento", "MotivoCancelamento", "");
  if (AIni.SectionExists("DadosPrestador")) {
    const char* s = "DadosPrestador";
    TDadosPrestador& p = n.Prestador;
    p.RazaoSocial = AIni.ReadString(s, "RazaoSocial", "");
    p.NomeFantasia = AIni.ReadString(s, "NomeFantasia", "");
    p.IdentificacaoPrestador.CpfCnpj = AIni.ReadString(s, "CNPJ", "");
    p.IdentificacaoPrestador.InscricaoMunicipal = AIni.ReadString(s, "InscricaoMunicipal", "");
    p.Endereco.Endereco = AIni.ReadString(s, "Logradouro", "");
    p.Endereco.Numero = AIni.ReadString(s, "Numero", "");
    p.Endereco.Complemento = AIni.ReadString(s, "Complemento", "");
    p.Endereco.Bairro = TextoIniBauhaus(AIni.ReadString(s, "Bairro", ""));
    p.Endereco.CodigoMunicipio = AIni.ReadString(s, "CodigoMunicipio", "");
    p.Endereco.xMunicipio = AIni.ReadString(s, "xMunicipio", "");
    p.Endereco.UF = AIni.ReadString(s, "UF", "");
    p.Endereco.CEP = AIni.ReadString(s, "CEP", "");
    p.Contato.Telefone = AIni.ReadString(s, "Telefone", "");
    p.Contato.Email = AIni.ReadString(s, "Email", "");
  }
  LerIniTomador(AIni);
  LerIniIdentificacaoRps(AIni, true);
  LerIniServico(AIni, true);
  LerIniValores(AIni, true);
}

void TNFSeRNotaJson::LerIniRpsJson(const rtl::TMemIniFile& AIni) {
  TNFSe& n = *NFSe;
  if (AIni.SectionExists("Prestador")) {
    if (FForma.Ini == TFormaIniJson::Aspec)
      n.Prestador.IdentificacaoPrestador.CpfCnpj = AIni.ReadString("Prestador", "CNPJ", "");
    else
      n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = AIni.ReadString("Prestador", "InscricaoMunicipal", "");
  }
  LerIniTomador(AIni);
  LerIniIdentificacaoRps(AIni, false);
  LerIniServico(AIni, false);
  if (FForma.Ini == TFormaIniJson::Bauhaus) LerIniItens(AIni);
  LerIniValores(AIni, false);
}

void TNFSeRNotaJson::LerIniTomador(const rtl::TMemIniFile& AIni) {
  const char* s = "Tomador";
  if (!AIni.SectionExists(s)) return;
  const bool bauhaus = FForma.Ini == TFormaIniJson::Bauhaus;
  TDadosTomador& t = NFSe->Tomador;
  if (bauhaus) {
    t.IdentificacaoTomador.Tipo = ini::CodigoDoIni(AIni, s, "Tipo", "1", [this](bool& ok, std::string_view t) {
      return Owner().StrToTipoPessoa(ok, t);
    });
  }
  t.IdentificacaoTomador.CpfCnpj = AIni.ReadString(s, "CNPJCPF", "");
  t.IdentificacaoTomador.InscricaoMunicipal = AIni.ReadString(s, "InscricaoMunicipal", "");
  if (!bauhaus) t.IdentificacaoTomador.InscricaoEstadual = AIni.ReadString(s, "InscricaoEstadual", "");
  t.RazaoSocial = AIni.ReadString(s, "RazaoSocial", "");
  t.NomeFantasia = AIni.ReadString(s, "NomeFantasia", "");
  t.Endereco.CodigoMunicipio = AIni.ReadString(s, "CodigoMunicipio", "");
  t.Endereco.Bairro = AIni.ReadString(s, "Bairro", "");
  t.Endereco.Endereco = AIni.ReadString(s, "Logradouro", "");
  t.Endereco.Numero = AIni.ReadString(s, "Numero", "");
  t.Endereco.Complemento = AIni.ReadString(s, "Complemento", "");
  t.Endereco.CodigoPais = foundation::InteiroDoFormularioIni(AIni, s, "CodigoPais", 0);
  if (bauhaus) t.Endereco.CEP = AIni.ReadString(s, "CEP", "");
  t.Contato.Telefone = AIni.ReadString(s, "Telefone", "");
  t.Contato.Email = AIni.ReadString(s, "Email", "");
}

void TNFSeRNotaJson::LerIniIdentificacaoRps(const rtl::TMemIniFile& AIni, bool ANfse) {
  const char* s = "IdentificacaoRps";
  if (!AIni.SectionExists(s)) return;
  const bool bauhaus = FForma.Ini == TFormaIniJson::Bauhaus;
  TNFSe& n = *NFSe;
  n.IdentificacaoRps.Numero = AIni.ReadString(s, "Numero", "0");
  n.IdentificacaoRps.Serie = AIni.ReadString(s, "Serie", "0");
  const auto data = [&](const char* chave) { return ini::DataDoIni(AIni, s, chave); };
  const std::string dataRps = AIni.ReadString(s, "DataEmissaoRps", "");
  if (!dataRps.empty()) {
    n.DataEmissaoRps = data("DataEmissaoRps");
    if (bauhaus) n.DataEmissao = n.DataEmissaoRps;
  } else if (bauhaus) {
    n.DataEmissaoRps = n.DataEmissao = data("DataEmissao");
  }
  if (bauhaus || ANfse) n.NaturezaOperacao = StrParaNaturezaOperacao(AIni.ReadString(s, "NaturezaOperacao", "0"));
  if (!ANfse) return;
  n.SeriePrestacao = AIni.ReadString(s, "SeriePrestacao", "");
  n.OutrasInformacoes = ComQuebras(AIni.ReadString(s, "OutrasInformacoes", ""));
  if (bauhaus) {
    if (!AIni.ReadString(s, "DataEmissao", "").empty()) n.DataEmissao = data("DataEmissao");
    if (!AIni.ReadString(s, "Competencia", "").empty()) n.Competencia = data("Competencia");
  }
}

void TNFSeRNotaJson::LerIniServico(const rtl::TMemIniFile& AIni, bool ANfse) {
  const char* s = "Servico";
  if (!AIni.SectionExists(s)) return;
  TDadosServico& sv = NFSe->Servico;
  if (FForma.Ini == TFormaIniJson::Aspec) {
    sv.ItemListaServico = AIni.ReadString(s, "ItemListaServico", "");
    sv.xItemListaServico = AIni.ReadString(s, "xItemListaServico", "");
    sv.Discriminacao = ComQuebras(AIni.ReadString(s, "Discriminacao", ""));
    sv.CodigoTributacaoMunicipio = AIni.ReadString(s, "CodigoTributacaoMunicipio", "");
    sv.CodigoCnae = AIni.ReadString(s, "CodigoCnae", "");
    if (ANfse) sv.CodigoMunicipio = AIni.ReadString(s, "CodigoMunicipio", "");
    return;
  }
  sv.CodigoMunicipio = AIni.ReadString(s, "CodigoMunicipio", "");
  sv.CodigoTributacaoMunicipio = AIni.ReadString(s, "CodigoTributacaoMunicipio", "");
  sv.CodigoCnae = AIni.ReadString(s, "CodigoCnae", "");
  sv.ItemListaServico = AIni.ReadString(s, "ItemListaServico", "");
  sv.xItemListaServico = AIni.ReadString(s, "xItemListaServico", "");
}

void TNFSeRNotaJson::LerIniItens(const rtl::TMemIniFile& AIni) {
  for (int i = 1;; ++i) {
    char secao[16];
    std::snprintf(secao, sizeof secao, "Itens%03d", i);
    const std::string descricao = AIni.ReadString(secao, "Descricao", "FIM");
    if (descricao == "FIM") break;
    TItemServicoCollectionItem* item = NFSe->Servico.ItemServico.New();
    item->Unidade = AIni.ReadString(secao, "Unidade", "");
    item->Descricao = ComQuebras(descricao);
    item->Quantidade = foundation::DecimalDoFormularioIni(AIni, secao, "Quantidade", 0);
    item->ValorUnitario = foundation::DecimalDoFormularioIni(AIni, secao, "ValorUnitario", 0);
  }
}

void TNFSeRNotaJson::LerIniValores(const rtl::TMemIniFile& AIni, bool ANfse) {
  const char* s = "Valores";
  if (!AIni.SectionExists(s)) return;
  TValores& v = NFSe->Servico.Valores;
  // An amount that is no number stops the reading naming its key, never a 0 in its place.
  const auto dec = [&](const char* chave) { return foundation::DecimalDoFormularioIni(AIni, s, chave, 0); };
  v.Aliquota = dec("Aliquota");
  v.IssRetido = ini::CodigoDoIni(AIni, s, "ISSRetido", "0", [this](bool& ok, std::string_view t) {
    return Owner().StrToSituacaoTributaria(ok, t);
  });
  v.ValorServicos = dec("ValorServicos");
  v.ValorDeducoes = dec("ValorDeducoes");
  v.DescontoCondicionado = dec("DescontoCondicionado");
  v.DescontoIncondicionado = dec("DescontoIncondicionado");
  v.BaseCalculo = dec("BaseCalculo");
  v.ValorCofins = dec("ValorCofins");
  v.ValorCsll = dec("ValorCsll");
  v.ValorInss = dec("ValorInss");
  v.ValorIr = dec("ValorIr");
  v.ValorPis = dec("ValorPis");
  if (!ANfse) return;
  v.OutrasRetencoes = dec("OutrasRetencoes");
  v.ValorIss = dec("ValorIss");
  v.ValorTotalTributos = dec("ValorTotalTributos");
}

}  // namespace orvo::nfse
