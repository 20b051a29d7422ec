// monitor/nfe/formulario_nfce_test_support.h — a document in the monitor's INI form for the
// tests of the create and send commands, in the handler and through the program.
#pragma once
#include <string>

namespace orvo::monitor::teste {

// An NFC-e of the test company (its certificate signs it) with one item, paid in cash; of model
// 55, an NF-e to a company of the same city. `identificacao` adds keys to [Identificacao]
// (an emission form, its time and reason). The city is given by name: the program folder
// needs the state's city list ("MunIBGE/MunIBGE-UF35.txt").
inline std::string FormularioNFCe(int numero, int modelo = 65, const std::string& identificacao = "") {
  const std::string destinatario =
      modelo == 55 ? "[Destinatario]\r\nCNPJ=33000167000101\r\nNomeRazao=CLIENTE CONTRIBUINTE SA\r\n"
                     "IE=110042490114\r\nLogradouro=AVENIDA BRASIL\r\nNumero=2000\r\nBairro=JARDIM\r\n"
                     "Cidade=Sao Paulo\r\nUF=SP\r\nCEP=01002000\r\n"
                   : "";
  return destinatario + "[Identificacao]\r\nNaturezaOperacao=VENDA AO CONSUMIDOR\r\nModelo=" + std::to_string(modelo) +
         "\r\nSerie=2\r\nNumero=" + std::to_string(numero) + "\r\nindPres=1\r\n" + identificacao +
         "[Emitente]\r\nCNPJ=11222333000181\r\nRazao=EMPRESA DE TESTE LTDA\r\nIE=110042490114\r\n"
         "CRT=1\r\nLogradouro=RUA DAS FLORES\r\nNumero=100\r\nBairro=CENTRO\r\nCidade=sao paulo\r\nUF=SP\r\n"
         "CEP=01001000\r\n[Produto001]\r\nCodigo=10\r\nEAN=SEM GTIN\r\nDescricao=CAFE 500G\r\nNCM=09012100\r\n"
         "CFOP=5102\r\nUnidade=UN\r\nQuantidade=1\r\nValorUnitario=15\r\nValorTotal=15\r\n[ICMS001]\r\nCSOSN=102\r\n[PIS001]\r\n"
         "CST=49\r\n[COFINS001]\r\nCST=49\r\n[Total]\r\nValorProduto=15\r\nValorNota=15\r\n[Transportador]\r\n"
         "FretePorConta=9\r\n[pag001]\r\ntpag=01\r\nvPag=15\r\n";
}

}  // namespace orvo::monitor::teste
