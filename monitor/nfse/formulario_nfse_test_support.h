// monitor/nfse/formulario_nfse_test_support.h — a fully filled RPS in the NFS-e INI form of a
// company of São Paulo on the national standard (the test PKI's company CNPJ), written as the
// point-of-sale program writes it: the form the handler's tests, the program's tests and the
// create-and-send benchmark send.
#pragma once
#include <string>
#include <utility>

namespace orvo::monitor::teste {

inline constexpr const char* kFormularioNacional =
    "[ide]\r\nNumero=321\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=2\r\nOutrasInformacoes=Pedido 55\r\n"
    "[pre]\r\nCnpj=11222333000181\r\nIM=12345\r\nRazao=Loja de Teste Ltda\r\nFantasia=Loja\r\nEnder=Rua A\r\n"
    "Numero=10\r\nBairro=Centro\r\nCodMun=3550308\r\nxMun=Sao Paulo\r\nUF=SP\r\nCEP=01.001-000\r\n"
    "Fone=(11) 3333-4444\r\nEmail=loja@teste.com.br\r\n"
    "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Maria da Silva\r\nEnder=Rua B\r\nNumero=20\r\nCompl=ap 3\r\n"
    "Bairro=Se\r\nCodMun=3550308\r\nxMun=Sao Paulo\r\nUF=SP\r\nCEP=01002000\r\nFone=11988887777\r\n"
    "Email=maria@teste.com.br\r\n"
    "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=010101\r\nCodTribMun=001\r\n"
    "CodNBS=115021000\r\nCodMun=3550308\r\nBaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=50\r\n"
    "Aliquota=5\r\nAliquotaPis=0,65\r\nValorPis=6,5\r\nAliquotaCofins=3\r\nValorCofins=30\r\nValorIr=15\r\n"
    "ValorCsll=10\r\nCSTPISCOFINS=01\r\n";

// The same company's RPS for a shop of Jundiai, a Giss city (ABRASF 2.04): the service and both
// parties in Jundiai, the ISS at 2 %.
inline constexpr const char* kFormularioGiss =
    "[ide]\r\nNumero=421\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=2\r\nOutrasInformacoes=Pedido 56\r\n"
    "[pre]\r\nCnpj=11222333000181\r\nIM=12345\r\nRazao=Loja de Teste Ltda\r\nFantasia=Loja\r\nEnder=Rua A\r\n"
    "Numero=10\r\nBairro=Centro\r\nCodMun=3525904\r\nxMun=Jundiai\r\nUF=SP\r\nCEP=13201-000\r\n"
    "Fone=(11) 3333-4444\r\nEmail=loja@teste.com.br\r\n"
    "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Maria & Filhos\r\nEnder=Rua B\r\nNumero=20\r\nCompl=ap 3\r\n"
    "Bairro=Centro\r\nCodMun=3525904\r\nxMun=Jundiai\r\nUF=SP\r\nCEP=13202000\r\nFone=11988887777\r\n"
    "Email=maria@teste.com.br\r\n"
    "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=0107\r\nCodTribMun=001\r\n"
    "CodMun=3525904\r\nBaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=20\r\nAliquota=2\r\n";

// The same company's RPS for a shop of Campo Grande, an ISSNet city on ABRASF 2.04: the service and
// both parties there, the taker's name with an ampersand.
inline constexpr const char* kFormularioISSNet =
    "[ide]\r\nNumero=425\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=2\r\nOutrasInformacoes=Pedido 59\r\n"
    "[pre]\r\nCnpj=11222333000181\r\nIM=12345\r\nRazao=Loja de Teste Ltda\r\nFantasia=Loja\r\nEnder=Rua A\r\n"
    "Numero=10\r\nBairro=Centro\r\nCodMun=5002704\r\nxMun=Campo Grande\r\nUF=MS\r\nCEP=79002-000\r\n"
    "Fone=(67) 3333-4444\r\nEmail=loja@teste.com.br\r\n"
    "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Maria & Filhos\r\nEnder=Rua B\r\nNumero=20\r\nCompl=ap 3\r\n"
    "Bairro=Centro\r\nCodMun=5002704\r\nxMun=Campo Grande\r\nUF=MS\r\nCEP=79002100\r\nFone=67988887777\r\n"
    "Email=maria@teste.com.br\r\n"
    "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=0107\r\nCodTribMun=001\r\n"
    "CodMun=5002704\r\nBaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=20\r\nAliquota=2\r\n";

// An RPS of the Governa city of the local homologation service (Uberlândia): the issuer with the
// registration the city knows, written with a dot and a dash.
inline constexpr const char* kFormularioGoverna =
    "[ide]\r\nNumero=422\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=2\r\nOutrasInformacoes=Pedido 57\r\n"
    "[pre]\r\nCnpj=11222333000181\r\nIM=98.765-4\r\nRazao=Loja de Teste Ltda\r\nFantasia=Loja\r\nEnder=Rua A\r\n"
    "Numero=10\r\nBairro=Centro\r\nCodMun=3170206\r\nxMun=Uberlandia\r\nUF=MG\r\nCEP=38400-000\r\n"
    "Fone=(34) 3333-4444\r\nEmail=loja@teste.com.br\r\n"
    "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Maria & Filhos\r\nEnder=Rua B\r\nNumero=20\r\nCompl=ap 3\r\n"
    "Bairro=Centro\r\nCodMun=3170206\r\nxMun=Uberlandia\r\nUF=MG\r\nCEP=38400100\r\nFone=34988887777\r\n"
    "Email=maria@teste.com.br\r\n"
    "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=0107\r\nCodTribMun=0107\r\n"
    "CodMun=3170206\r\nBaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=20\r\nAliquota=2\r\n";

// An RPS of the test company in the Barueri city of the local homologation service (Barueri/SP):
// the issuer the city knows by its registration and CNPJ, a CNPJ taker, the service in Barueri.
inline constexpr const char* kFormularioBarueri =
    "[ide]\r\nNumero=424\r\nSerie=A\r\nSimplesNacional=2\r\nRegimeTributario=2\r\n"
    "[pre]\r\nCnpj=11222333000181\r\nIM=1234567\r\nRazao=Loja de Teste Ltda\r\nEnder=Rua A\r\nNumero=10\r\n"
    "Bairro=Alphaville\r\nCodMun=3505708\r\nxMun=Barueri\r\nUF=SP\r\nCEP=06454-000\r\n"
    "[tom]\r\nCnpjCpf=12345678000195\r\nRazao=Cliente Exemplo Ltda\r\nEnder=Rua Augusta\r\nNumero=20\r\n"
    "Bairro=Consolacao\r\nCodMun=3550308\r\nxMun=Sao Paulo\r\nUF=SP\r\nCEP=01305000\r\n"
    "Email=cliente@teste.com.br\r\n"
    "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=0107\r\nCodTribMun=12345\r\n"
    "CodMun=3505708\r\nBaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=20\r\nAliquota=2\r\n"
    "ValorIr=15\r\n";

// An RPS of the test company in the WebFisco city of the local homologation service (Barra
// Bonita/SP): the web-service login the city gave it (its query by RPS, which brings the note,
// carries it), a CNPJ taker, the service and its list item in Barra Bonita, the ISS at 2 %.
inline constexpr const char* kFormularioWebFisco =
    "[ide]\r\nNumero=426\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=2\r\n"
    "UsuarioWeb=loja01\r\nSenhaWeb=webfisco-7d2c\r\n"
    "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Loja de Teste Ltda\r\nEnder=Rua A\r\nNumero=10\r\n"
    "Bairro=Centro\r\nCodMun=3505302\r\nxMun=Barra Bonita\r\nUF=SP\r\nCEP=17340-000\r\n"
    "[tom]\r\nCnpjCpf=12345678000195\r\nRazao=Cliente A & B\r\nEnder=Rua das Flores\r\nNumero=20\r\n"
    "Bairro=Centro\r\nCodMun=3505302\r\nxMun=Barra Bonita\r\nUF=SP\r\nCEP=17340100\r\n"
    "Email=cliente@teste.com.br\r\n"
    "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=01.07\r\n"
    "CodMun=3505302\r\nBaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=20\r\nAliquota=2\r\n";

// The WebFisco-service cities of the local homologation service besides Barra Bonita (WebFisco
// 1.00): the same issuer and login, each in its own municipality of São Paulo state (those of
// Facundo and FGMaiss, which the table serves with no provider, name them in the service's table).
struct CidadeWebFiscoExtra {
  const char* provedor;
  const char* versao;
  const char* codigo;
  const char* nome;     // as the table writes it
  const char* nomeUF;   // "<name>/SP"
  const char* cep;      // the municipality's CEP prefix (5 digits)
  const char* pasta;    // the records folder under sefaz-teste/
  const char* exemplo;  // the example RPS beside it
};
inline constexpr CidadeWebFiscoExtra kCidadesWebFiscoExtras[] = {
    {"WebFisco", "1.01", "3520004", "Igaracu do Tiete", "Igaracu do Tiete/SP", "17350", "nfse-webfisco101",
     "nfse-webfisco101-exemplo.ini"},
    {"Facundo", "1.00", "3500105", "Adamantina", "Adamantina/SP", "17800", "nfse-facundo", "nfse-facundo-exemplo.ini"},
    {"Facundo", "1.01", "3500204", "Adolfo", "Adolfo/SP", "15230", "nfse-facundo101", "nfse-facundo101-exemplo.ini"},
    {"FGMaiss", "1.00", "3500709", "Agudos", "Agudos/SP", "17120", "nfse-fgmaiss", "nfse-fgmaiss-exemplo.ini"},
    {"FGMaiss", "1.01", "3500758", "Alambari", "Alambari/SP", "18220", "nfse-fgmaiss101", "nfse-fgmaiss101-exemplo.ini"},
};

// The WebFisco example RPS with its parties and service in that city.
inline std::string FormularioWebFiscoEm(const CidadeWebFiscoExtra& c) {
  std::string f = kFormularioWebFisco;
  const std::string cep(c.cep);
  for (const auto& [de, para] : {std::pair<std::string, std::string>{"CodMun=3505302", std::string("CodMun=") + c.codigo},
                                 {"xMun=Barra Bonita", std::string("xMun=") + c.nome},
                                 {"CEP=17340-000", "CEP=" + cep + "-000"},
                                 {"CEP=17340100", "CEP=" + cep + "100"}})
    for (size_t p = f.find(de); p != std::string::npos; p = f.find(de, p + para.size())) f.replace(p, de.size(), para);
  return f;
}

// An RPS of the IPM city of the local homologation service (Arapongas/PR): the issuer the city
// knows, its web-service login (the city's test login) in the form, the service and both parties
// in Arapongas, the ISS at 2 %.
inline constexpr const char* kFormularioIpm =
    "[ide]\r\nNumero=423\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=2\r\nOutrasInformacoes=Pedido 58\r\n"
    "UsuarioWeb=11222333000181\r\nSenhaWeb=ipm-homologacao-5c1e\r\n"
    "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Loja de Teste Ltda\r\nFantasia=Loja\r\nEnder=Rua A\r\n"
    "Numero=10\r\nBairro=Centro\r\nCodMun=4101507\r\nxMun=Arapongas\r\nUF=PR\r\nCEP=86700-000\r\n"
    "Fone=(43) 3333-4444\r\nEmail=loja@teste.com.br\r\n"
    "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Maria & Filhos\r\nEnder=Rua B\r\nNumero=20\r\nCompl=ap 3\r\n"
    "Bairro=Centro\r\nCodMun=4101507\r\nxMun=Arapongas\r\nUF=PR\r\nCEP=86700100\r\nFone=43988887777\r\n"
    "Email=maria@teste.com.br\r\n"
    "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=0107\r\n"
    "CodMun=4101507\r\nBaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=20\r\nAliquota=2\r\n";
// An RPS of the test company in a Bauhaus city (Redenção/PA), in the NFS-e INI form.
inline constexpr const char* kFormularioBauhaus =
    "[ide]\r\nNumero=31\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=2\r\nOutrasInformacoes=Pedido 58\r\n"
    "[pre]\r\nCnpj=11222333000181\r\nIM=98.765-4\r\nRazao=Loja de Teste Ltda\r\nFantasia=Loja\r\nEnder=Rua A\r\n"
    "Numero=10\r\nBairro=Centro\r\nCodMun=1506138\r\nxMun=Redencao\r\nUF=PA\r\nCEP=68550-000\r\n"
    "[tom]\r\nCnpjCpf=12345678000195\r\nRazao=Cliente \"Norte\" Ltda\r\nEnder=Rua B\r\nNumero=20\r\n"
    "Bairro=Centro\r\nCodMun=1506138\r\nxMun=Redencao\r\nUF=PA\r\nCEP=68550100\r\nFone=94988887777\r\n"
    "Email=cliente@teste.com.br\r\n"
    "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=0107\r\nCodTribMun=107\r\n"
    "CodMun=1506138\r\nBaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=20\r\nAliquota=2\r\n";

// An RPS of the test company in an Aspec city (Rondonópolis/MT), in the NFS-e INI form.
inline constexpr const char* kFormularioAspec =
    "[ide]\r\nNumero=32\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=2\r\n"
    "[pre]\r\nCnpj=11.222.333/0001-81\r\nIM=4455\r\nRazao=Loja de Teste Ltda\r\nEnder=Rua A\r\nNumero=10\r\n"
    "Bairro=Centro\r\nCodMun=5107602\r\nxMun=Rondonopolis\r\nUF=MT\r\nCEP=78700-000\r\n"
    "[tom]\r\nCnpjCpf=12345678000195\r\nRazao=Cliente Exemplo Ltda\r\nEnder=Rua B\r\nNumero=20\r\nBairro=Centro\r\n"
    "CodMun=5107602\r\nxMun=Rondonopolis\r\nUF=MT\r\nCEP=78700100\r\nFone=66988887777\r\n"
    "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=0107\r\nCodMun=5107602\r\n"
    "BaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=20\r\nAliquota=2\r\n";

// An RPS of the test company in an eISS city (Presidente Prudente/SP), in the NFS-e INI form.
inline constexpr const char* kFormularioeISS =
    "[ide]\r\nNumero=33\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=2\r\n"
    "[pre]\r\nCnpj=11222333000181\r\nIM=4455\r\nRazao=Loja de Teste Ltda\r\nEnder=Rua A\r\nNumero=10\r\n"
    "Bairro=Centro\r\nCodMun=3541406\r\nxMun=Presidente Prudente\r\nUF=SP\r\nCEP=19010-000\r\n"
    "[tom]\r\nCnpjCpf=12345678000195\r\nRazao=Cliente Exemplo Ltda\r\nEnder=Rua B\r\nNumero=20\r\nBairro=Centro\r\n"
    "CodMun=3541406\r\nxMun=Presidente Prudente\r\nUF=SP\r\nCEP=19010100\r\n"
    "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=0107\r\nCodMun=3541406\r\n"
    "BaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=20\r\nAliquota=2\r\n";

// An RPS of the EL city of the local homologation service (Porto Velho/RO): the taxpayer the city
// knows with its web-service password (the city's test password) in the form, both parties and the
// service in Porto Velho, the ISS at 2 %.
inline constexpr const char* kFormularioEL =
    "[ide]\r\nNumero=424\r\nSerie=A\r\nSimplesNacional=2\r\nRegimeTributario=2\r\nOutrasInformacoes=Pedido 59\r\n"
    "SenhaWeb=s3nha&<teste>\r\n"
    "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Loja de Teste Ltda\r\nFantasia=Loja\r\nEnder=Rua A\r\n"
    "Numero=10\r\nBairro=Centro\r\nCodMun=1100205\r\nxMun=Porto Velho\r\nUF=RO\r\nCEP=76801-000\r\n"
    "Fone=(69) 3333-4444\r\nEmail=loja@teste.com.br\r\n"
    "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Maria & Filhos\r\nEnder=Rua B\r\nNumero=20\r\nCompl=ap 3\r\n"
    "Bairro=Centro\r\nCodMun=1100205\r\nxMun=Porto Velho\r\nUF=RO\r\nCEP=76801100\r\nFone=69988887777\r\n"
    "Email=maria@teste.com.br\r\n"
    "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=0107\r\nCodTribMun=0107\r\n"
    "CodMun=1100205\r\nBaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=20\r\nAliquota=2\r\n";

// An RPS of the test company in the Conam city of the local homologation service (Itirapina/SP):
// the web-service login the city knows in the form, a CPF taker, the service in Itirapina.
inline constexpr const char* kFormularioConam =
    "[ide]\r\nNumero=426\r\nSerie=A\r\nSimplesNacional=2\r\nRegimeTributario=2\r\nUsuarioWeb=loja-conam\r\n"
    "SenhaWeb=s3nha&<conam>\r\n"
    "[pre]\r\nCnpj=11222333000181\r\nIM=123456\r\nRazao=Loja de Teste Ltda\r\nEnder=Rua A\r\nNumero=10\r\n"
    "Bairro=Centro\r\nCodMun=3523602\r\nxMun=Itirapina\r\nUF=SP\r\nCEP=13530-000\r\n"
    "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Maria & Filhos\r\nEnder=Rua B\r\nNumero=20\r\nBairro=Centro\r\n"
    "CodMun=3523602\r\nxMun=Itirapina\r\nUF=SP\r\nCEP=13530100\r\nFone=17988887777\r\n"
    "Email=maria@teste.com.br\r\n"
    "[ser]\r\nDiscriminacao=Desenvolvimento de sistema\r\nItemListaServico=0107\r\nCodTribMun=0107\r\n"
    "CodMun=3523602\r\nBaseCalculo=1000\r\nValorServicos=1000\r\nValorIss=20\r\nAliquota=2\r\n";

}  // namespace orvo::monitor::teste
