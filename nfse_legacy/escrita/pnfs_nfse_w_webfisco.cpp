#include "nfse_legacy/escrita/pnfs_nfse_w_webfisco.h"

#include <string>

#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/variant.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

constexpr std::string_view kWebFiscoAtributo = "xsi:type=\"xsd:string\"";
// The city hall's identification in the test environment.
constexpr std::string_view kWebFiscoPrefeituraHomologacao = "00.000.000/0000-00";

rtl::Variant WebFiscoValor(Currency valor) { return rtl::Variant(valor.ToDouble()); }

// A credential as a whole number, as WebFisco takes it; one that is no number is refused by the
// field's name (its value is a secret and is not shown), never sent as 0.
int64_t WebFiscoNumero(const std::string& texto, std::string_view campo) {
  int64_t numero = 0;
  if (rtl::Trim(texto).empty())
    throw rtl::EConvertError("O acesso do WebFisco (" + std::string(campo) + ") não foi informado");
  if (!rtl::TryStrToInt64(rtl::Trim(texto), numero) || numero < 0)
    throw rtl::EConvertError("O acesso do WebFisco (" + std::string(campo) + ") deve ser um número");
  return numero;
}

std::string WebFiscoTrocarTodos(const std::string& texto, const std::string& de, const std::string& para) {
  return foundation::SubstituirTextoRapido(texto, de, para);
}

}  // namespace

std::string TNFSeW_WebFisco::ObterNomeArquivo() { return foundation::FiltrarDigitos(Nota().InfID.ID) + ".xml"; }

void TNFSeW_WebFisco::Campo(dfe::TOrvoTipoCampo Tipo, std::string_view Tag, int Tamanho, const rtl::Variant& Valor,
                            bool ComAtributo) {
  Gerador.wCampo(Tipo, "", Tag, 1, static_cast<int16_t>(Tamanho), 1, Valor, "", true,
                 ComAtributo ? kWebFiscoAtributo : std::string_view());
}

void TNFSeW_WebFisco::CampoSecreto(std::string_view Tag, int Tamanho, int64_t Valor) {
  const int antes = Gerador.ListaDeAlertas.Count();
  Campo(tcInt, Tag, Tamanho, Valor);
  const std::string texto = std::to_string(Valor);
  for (int i = antes; i < Gerador.ListaDeAlertas.Count(); ++i)
    Gerador.ListaDeAlertas.SetStrings(i, WebFiscoTrocarTodos(Gerador.ListaDeAlertas[i], "[" + texto + "]", "[***]"));
}

void TNFSeW_WebFisco::GerarAcesso(bool optante) {
  const TIdentificacaoPrestador& prestador = Nota().Prestador;
  // The shop's city-hall login, else the one the note carries.
  const std::string usuario =
      !rtl::Trim(UsuarioWeb).empty() ? UsuarioWeb : (prestador.Usuario > 0 ? std::to_string(prestador.Usuario) : "");
  const std::string& senha = !rtl::Trim(SenhaWeb).empty() ? SenhaWeb : prestador.Senha;
  if (Ambiente == dfe::TOrvoTipoAmbiente::taProducao) {
    CampoSecreto("usuario", 6, WebFiscoNumero(usuario, "usuario"));
    CampoSecreto("pass", 6, WebFiscoNumero(senha, "pass"));
    Campo(tcStr, "prf", 18, prestador.CNPJ_Prefeitura);
    Campo(tcStr, "usr", 18, prestador.Cnpj);
    return;
  }
  // Homologation: the test environment's city hall; the shop's own login and CNPJ where it has
  // them (a city that knows its taxpayers refuses another's), else the test environment's access
  // data of the provider file, the set of a Simples Nacional optant or of the others.
  const TConfigAcessoHomologacao& a = AcessoHomologacao;
  const bool login_proprio = !rtl::Trim(usuario).empty() && !rtl::Trim(senha).empty();
  const std::string& usuario_teste = optante ? a.UsuarioSimples : a.Usuario;
  const std::string& cnpj_teste = optante ? a.CNPJSimples : a.CNPJ;
  const bool cnpj_proprio = !rtl::Trim(prestador.Cnpj).empty();
  if ((!login_proprio && (rtl::Trim(usuario_teste).empty() || rtl::Trim(a.Senha).empty())) ||
      (!cnpj_proprio && rtl::Trim(cnpj_teste).empty()))
    Gerador.wAlerta("", "usuario", "Acesso de homologação",
                    "Dados de acesso de homologação não informados no arquivo do provedor "
                    "(seção AcessoHomologacao)");
  CampoSecreto("usuario", 6, WebFiscoNumero(login_proprio ? usuario : usuario_teste, "usuario"));
  CampoSecreto("pass", 6, WebFiscoNumero(login_proprio ? senha : a.Senha, "pass"));
  Campo(tcStr, "prf", 18, kWebFiscoPrefeituraHomologacao);
  Campo(tcStr, "usr", 18, cnpj_proprio ? prestador.Cnpj : cnpj_teste);
}

bool TNFSeW_WebFisco::GerarXml() {
  const TNFSe& nota = Nota();
  Gerador.ListaDeAlertas.Clear();
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Prefixo = Prefixo4;
  Gerador.Opcoes.QuebraLinha = QuebradeLinha;
  Gerador.Opcoes.TagVaziaNoFormatoResumido = false;

  const TValores& v = nota.Servico.Valores;
  const TDadosTomador& tomador = nota.Tomador;
  const bool optante = nota.OptanteSimplesNacional == snSim;
  // Only the first service item is read; without one its fields go empty or 0, with an alert.
  const TItemServicoCollectionItem* item = nota.Servico.ItemServico.Count() > 0 ? nota.Servico.ItemServico[0] : nullptr;

  Gerador.wGrupo("EnvNfe");
  GerarAcesso(optante);
  Campo(tcStr, "ctr", 8, nota.IdentificacaoRps.Numero);
  Campo(tcStr, "cnpj", 18, tomador.IdentificacaoTomador.CpfCnpj);
  Campo(tcStr, "cnpjn", 60, tomador.RazaoSocial);
  Campo(tcStr, "ie", 20, tomador.IdentificacaoTomador.InscricaoEstadual);
  Campo(tcStr, "im", 15, tomador.IdentificacaoTomador.InscricaoMunicipal);
  Campo(tcStr, "lgr", 60, tomador.Endereco.Endereco);
  Campo(tcStr, "num", 6, tomador.Endereco.Numero);
  Campo(tcStr, "cpl", 20, tomador.Endereco.Complemento);
  Campo(tcStr, "bai", 40, tomador.Endereco.Bairro);
  Campo(tcStr, "cid", 40, tomador.Endereco.xMunicipio);
  Campo(tcStr, "est", 2, tomador.Endereco.UF);
  Campo(tcStr, "cep", 8, tomador.Endereco.CEP);
  Campo(tcStr, "fon", 12, tomador.Contato.Telefone);
  Campo(tcStr, "mail", 50, tomador.Contato.Email);
  Campo(tcDatVcto, "dat", 10, rtl::Variant::FromDateTime(nota.DataEmissao));
  // Six invoice slots, never filled.
  for (int i = 1; i <= 6; ++i) {
    const std::string n = std::to_string(i);
    Campo(tcStr, "f" + n + "n", 15, "");
    Campo(tcStr, "f" + n + "d", 10, "");
    Campo(tcDe2, "f" + n + "v", 12, 0.0);
  }
  Campo(tcStr, "item1", 5, nota.Servico.ItemListaServico);
  Campo(tcStr, "item2", 5, "");
  Campo(tcStr, "item3", 5, "");
  Campo(tcDe2, "aliq1", 5, v.Aliquota);
  Campo(tcDe2, "aliq2", 5, 0.0);
  Campo(tcDe2, "aliq3", 5, 0.0);
  if (item == nullptr) Gerador.wAlerta("", "ItemServico", "Itens de serviço", "Nenhum serviço informado");
  Campo(tcDe2, "val1", 12, item != nullptr ? WebFiscoValor(item->ValorUnitario) : rtl::Variant(0.0));
  Campo(tcDe2, "val2", 12, 0.0);
  Campo(tcDe2, "val3", 12, 0.0);
  // Taxed in the provider's own municipality: "0000"; elsewhere the service's municipality code,
  // written without the attribute.
  if (nota.PrestadorServico.Endereco.CodigoMunicipio != std::to_string(nota.Servico.MunicipioIncidencia)) {
    Campo(tcStr, "loc", 4, nota.Servico.CodigoMunicipio, false);
  } else {
    Campo(tcStr, "loc", 4, "0000");
  }
  if (v.IssRetido == stRetencao) {
    Campo(tcStr, "ret", 3, "SIM", false);
  } else {
    Campo(tcStr, "ret", 3, "NAO");
  }
  Campo(tcStr, "txt", 720, item != nullptr ? item->Descricao : std::string());
  Campo(tcDe2, "val", 12, WebFiscoValor(v.ValorServicos));
  Campo(tcDe2, "valtrib", 12, WebFiscoValor(v.ValorServicos));
  Campo(tcDe2, "iss", 12, WebFiscoValor(v.ValorIss));
  Campo(tcDe2, "issret", 12, WebFiscoValor(v.ValorIssRetido));
  Campo(tcDe2, "desci", 12, WebFiscoValor(v.DescontoIncondicionado));
  Campo(tcDe2, "desco", 12, WebFiscoValor(v.DescontoCondicionado));
  for (const char* base : {"binss", "birrf", "bcsll", "bpis", "bcofins"}) Campo(tcDe2, base, 12, 0.0);
  for (const char* aliquota : {"ainss", "airrf", "acsll", "apis", "acofins"}) Campo(tcDe2, aliquota, 6, 0.0);
  Campo(tcDe2, "inss", 12, WebFiscoValor(v.ValorInss));
  Campo(tcDe2, "irrf", 12, 0.0);
  Campo(tcDe2, "csll", 12, 0.0);
  Campo(tcDe2, "pis", 12, WebFiscoValor(v.ValorPis));
  Campo(tcDe2, "cofins", 12, WebFiscoValor(v.ValorCofins));
  for (int i = 4; i <= 8; ++i) Campo(tcStr, "item" + std::to_string(i), 5, "");
  for (int i = 4; i <= 8; ++i) Campo(tcDe2, "aliq" + std::to_string(i), 5, 0.0);
  for (int i = 4; i <= 8; ++i) Campo(tcDe2, "val" + std::to_string(i), 12, 0.0);
  Campo(tcStr, "iteser1", 5, nota.Servico.ItemListaServico);
  for (int i = 2; i <= 8; ++i) Campo(tcStr, "iteser" + std::to_string(i), 5, "");
  Campo(tcDe2, "alqser1", 5, v.Aliquota);
  for (int i = 2; i <= 8; ++i) Campo(tcDe2, "alqser" + std::to_string(i), 5, 0.0);
  Campo(tcDe2, "valser1", 12, WebFiscoValor(v.ValorServicos));
  for (int i = 2; i <= 8; ++i) Campo(tcDe2, "valser" + std::to_string(i), 12, 0.0);
  Campo(tcStr, "paisest", 60, "");
  Campo(tcDe2, "sssrecbr", 12, optante ? WebFiscoValor(nota.Prestador.ValorReceitaBruta) : rtl::Variant(0.0));
  Campo(tcStr, "ssanexo", 15, "");
  // The activity start in the running system's date format; a blank (trimmed to empty) otherwise.
  Campo(tcStr, "ssdtini", 10,
        optante ? rtl::FormatDateTime("DD/MM/YYYY", nota.Prestador.DataInicioAtividade) : std::string(" "));
  Campo(tcStr, "percded", 6, "");
  for (int i = 1; i <= 5; ++i) {
    const std::string n = std::to_string(i);
    Campo(tcStr, "itemsac" + n, 60, "");
    Campo(tcStr, "itemsaq" + n, 60, "");
    Campo(tcStr, "itemsav" + n, 60, "");
  }
  Gerador.wGrupo("/EnvNfe");

  return Gerador.ListaDeAlertas.Count() == 0;
}

}  // namespace orvo::nfse_legacy
